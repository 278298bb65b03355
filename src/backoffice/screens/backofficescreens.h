#pragma once

class AppServices;
class ScreenRegistry;

/// Builds and registers the back-office screens of the manager functions
/// menu (Currency Settings, keypad target 4; Department Settings; Paid IN /
/// Paid OUT, keypad target 2; Settings, keypad target 15).
void registerBackofficeScreens(AppServices& app, ScreenRegistry& screens);
