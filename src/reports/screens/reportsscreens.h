#pragma once

class AppServices;
class ScreenRegistry;

/// Builds and registers the reports screen (opened by "Reports" on the main
/// menu) and the stock value report (opened with rptStock::ShowReport from
/// the stock control menu); both print on the till's printer.
void registerReportsScreens(AppServices& app, ScreenRegistry& screens);
