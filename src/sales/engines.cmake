# Offer and tax engines.
list(APPEND SALES_ENGINE_SOURCES
  barcodekey.h
  sqlnumber.h
  bulkinsert.cpp bulkinsert.h
  enginefailure.cpp enginefailure.h
  offerengine.cpp offerengine.h
  offerrule.cpp offerrule.h
  taxengine.cpp taxengine.h)
