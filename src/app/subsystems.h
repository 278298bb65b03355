#pragma once

#include <QList>

class AppServices;
class ScreenRegistry;

/// A subsystem's screens library: builds its logic and screens, registers
/// the screens under their form names and connects them.
using ScreenRegistration = void (*)(AppServices& app, ScreenRegistry& screens);

/// Every subsystem's registration, in the order the app calls them. A new
/// subsystem adds one line here and its library to src/app/CMakeLists.txt.
QList<ScreenRegistration> subsystemRegistrations();
