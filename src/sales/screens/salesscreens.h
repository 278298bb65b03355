#pragma once

class AppServices;
class ScreenRegistry;

/// Builds the sale in progress, the sales screen and the items page, and
/// registers them; the sales screen takes the keypad's target 0 and opens
/// the pole display when the till opens.
void registerSalesScreens(AppServices& app, ScreenRegistry& screens);
