# Tests of the sale in progress and the sales screen.
tillora_test(test_sales_sale SOURCES test_sale.cpp salefixture.h LIBS tillora_sales)
# Line operations: row classification, parking a suspended sale.
tillora_test(test_sales_lineopsstores SOURCES test_lineopsstores.cpp LIBS tillora_sales)
tillora_test(test_sales_lineops SOURCES test_lineops.cpp LIBS tillora_sales tillora_devices)
tillora_test(test_sales_lineopsscreen SOURCES test_lineopsscreen.cpp salefixture.h LIBS tillora_sales_screens)
# Tendering and invoice completion.
tillora_test(test_sales_tenderrules SOURCES test_tenderrules.cpp LIBS tillora_sales)
tillora_test(test_sales_invoicecompletion SOURCES test_invoicecompletion.cpp LIBS tillora_sales)
tillora_test(test_sales_saletendering SOURCES test_saletendering.cpp salefixture.h LIBS tillora_sales tillora_devices)
# The sales screen and the items page, offscreen.
tillora_test(test_sales_screen SOURCES test_salesscreen.cpp salefixture.h LIBS tillora_sales_screens)
tillora_test(test_sales_screentendering SOURCES test_salesscreentendering.cpp salefixture.h LIBS tillora_sales_screens tillora_devices)
