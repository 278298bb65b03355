#pragma once

#include "core/clock.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/session.h"
#include "core/tillcontext.h"

#include <memory>

class frmConfirm;
class frmMessage;
class DialogMessages;

/// Wires the program together: the shared state, the dialogs and the screens.
class TillApp {
public:
    TillApp();
    ~TillApp();

    /// Reads the settings file, opens the database and shows the first screen.
    bool start();

    TillContext& context() { return *m_context; }

private:
    Session m_session;
    Clock m_clock;
    ErrorLog m_log;
    std::unique_ptr<frmMessage> m_message;
    std::unique_ptr<frmConfirm> m_confirm;
    std::unique_ptr<DialogMessages> m_messages;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TillContext> m_context;
};
