# Tests of the sale in progress and the sales screen.
# Line operations: row classification, parking a suspended sale.
tillora_test(test_sales_lineopsstores SOURCES test_lineopsstores.cpp LIBS tillora_sales)
