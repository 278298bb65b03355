# Offer and tax engines.
list(APPEND SALES_ENGINE_SOURCES)
