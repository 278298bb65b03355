# Tests of the offer and tax engines.
