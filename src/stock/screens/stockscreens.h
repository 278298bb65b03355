#pragma once

class AppServices;
class ScreenRegistry;

/// Builds the stock screens (the stock control menu, the item screen, the
/// price change) and registers them under their form names.
void registerStockScreens(AppServices& app, ScreenRegistry& screens);
