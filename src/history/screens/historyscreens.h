#pragma once

class AppServices;
class ScreenRegistry;

/// Builds and registers the history screen and the refund dialog: both menus open it, it takes
/// the keypad's target 13 and reprints through the receipts.
void registerHistoryScreens(AppServices& app, ScreenRegistry& screens);
