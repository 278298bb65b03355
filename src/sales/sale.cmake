# The sale in progress: item entry, tendering, line operations.
list(APPEND SALES_SALE_SOURCES)
