# The sale in progress: item entry, tendering, line operations.
# Sale is the façade; what it holds is split into the entry state, the
# basket (lines, money, customer), the line store, tendering and the
# presenter of the display and pole.
list(APPEND SALES_SALE_SOURCES
  sale.cpp sale.h salesnapshot.h
  saleentry.cpp saleentry.h
  basket.cpp basket.h
  linestore.cpp linestore.h
  salepresenter.cpp salepresenter.h
  salegridmodel.cpp salegridmodel.h)
# Line operations: void, suspend and resume (parked in the database), cancel.
list(APPEND SALES_SALE_SOURCES voidrowkind.h voidrowkind.cpp)
list(APPEND SALES_SALE_SOURCES suspendstore.h suspendstore.cpp)
list(APPEND SALES_SALE_SOURCES voidcancelstore.h voidcancelstore.cpp)
list(APPEND SALES_SALE_SOURCES salelineops.cpp)
# Tendering and invoice completion.
list(APPEND SALES_SALE_SOURCES invoicetotals.h tenderrules.cpp tenderrules.h invoicecompletion.cpp invoicecompletion.h)
list(APPEND SALES_SALE_SOURCES saletendering.cpp saletendering.h cardpaymentrequests.h)
