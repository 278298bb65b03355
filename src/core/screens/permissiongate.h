#pragma once

#include "core/permissions.h"

class ScreenRegistry;

/// Applies the permission table to the registered screens: every gated
/// button is enabled, then the denied ones disabled. Screens not built yet
/// are skipped; they are gated at the next login after they exist.
class PermissionGate {
public:
    static void Apply(const ScreenRegistry& screens, const QList<Permissions::Button>& denied);
};
