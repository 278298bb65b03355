#pragma once

class AppServices;
class ScreenRegistry;

/// Builds and registers the back-office screens of the manager functions
/// menu (today: Currency Settings, keypad target 4).
void registerBackofficeScreens(AppServices& app, ScreenRegistry& screens);
