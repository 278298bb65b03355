#pragma once

class AppServices;
class ScreenRegistry;

/// Builds and registers the back-office screens of the manager functions
/// menu (Currency Settings, keypad target 4; Department Settings; Paid IN /
/// Paid OUT, keypad target 2; Settings, keypad target 15;
/// Tax, keypad target 10; Manage Taxes, opened from the item master; Staff,
/// keypad target 7; Staff Permission; Login History; Mix And Match, keypad
/// target 9; Customer, keypad target 1, and Customer Layaways; Supplier,
/// opened from the item screen; Paper Allocation, keypad target 17, opened
/// from the stock control menu).
void registerBackofficeScreens(AppServices& app, ScreenRegistry& screens);
