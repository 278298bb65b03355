# Tests of the offer and tax engines.
# The classic paged walk: reference for the differential test and the benchmark.
add_library(tillora_sales_pagedwalk STATIC
  support/pagedwalk.cpp support/pagedwalk.h
  support/engineseed.cpp support/engineseed.h
  support/enginesnapshot.cpp support/enginesnapshot.h)
target_link_libraries(tillora_sales_pagedwalk PUBLIC tillora_common tillora_sales)
target_include_directories(tillora_sales_pagedwalk PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/support)

tillora_test(test_sales_offerengine SOURCES test_offerengine.cpp LIBS tillora_sales_pagedwalk)
tillora_test(test_sales_taxengine SOURCES test_taxengine.cpp LIBS tillora_sales_pagedwalk)
tillora_test(test_sales_enginewalk SOURCES test_enginewalk.cpp LIBS tillora_sales_pagedwalk)
# A lost connection and a stopped program, with offers and taxes on the sale.
tillora_test(test_sales_durability SOURCES test_saledurability.cpp salefixture.h LIBS tillora_sales_pagedwalk Qt6::Network)
