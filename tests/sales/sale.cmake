# Tests of the sale in progress and the sales screen.
