#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class AnalysisLink;
class CardPaymentRequests;
class CardTerminal;
class CashDrawer;
class InvoiceReceipts;
class Keypad;
class PoleDisplay;
class ProcessLauncher;
class SettingsFile;
class frmKeyboard;
struct TillContext;

/// What the app hands each subsystem's registration function: the till
/// context (database, messages, session, clock, log, events), the shared
/// keypad and on-screen keyboard, and the devices as interfaces. The logic
/// objects a subsystem builds for the whole run are kept here; they outlive
/// every screen, which the ScreenRegistry owns and destroys first.
class AppServices {
public:
    AppServices(TillContext& till_, Keypad& keypad_, frmKeyboard& keyboard_, PoleDisplay& pole_, CashDrawer* drawer_,
                InvoiceReceipts* receipts_)
        : till(till_), keypad(keypad_), keyboard(keyboard_), pole(pole_), drawer(drawer_), receipts(receipts_)
    {
    }
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;
    ~AppServices()
    {
        // Newest first: a later object may use an earlier one.
        while (!m_kept.empty())
            m_kept.pop_back();
    }

    TillContext& till;
    Keypad& keypad;
    frmKeyboard& keyboard;
    PoleDisplay& pole;
    /// Null: no drawer.
    CashDrawer* drawer;
    /// Null: no printer for receipts.
    InvoiceReceipts* receipts;
    /// The card terminal link: payments for the sale, X/Z reports for the
    /// reports screen (null: card tenders are refused).
    CardTerminal* cardTerminal = nullptr;
    CardPaymentRequests* cardPayments = nullptr;

    /// The settings file the connection was opened from (the settings screen
    /// writes the connection settings and administrator password there).
    const SettingsFile* settingsFile = nullptr;

    /// The sale the sales screen holds suspended (0 for none); the sales
    /// subsystem sets it, refunds read it.
    std::function<qint64()> suspendedInvoiceId;

    /// Starts outside programs (the label tool); null: none can be started.
    ProcessLauncher* launcher = nullptr;

    /// The link to the sales analysis tool (null: none).
    AnalysisLink* analysis = nullptr;

    /// Keeps an object for the whole run and returns it.
    template <typename T> T& keep(std::unique_ptr<T> object)
    {
        T& raw = *object;
        m_kept.push_back(std::shared_ptr<void>(std::move(object)));
        return raw;
    }

private:
    std::vector<std::shared_ptr<void>> m_kept;
};
