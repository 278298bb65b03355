/*
 * Provides a full-screen maintenance window that subclasses fill by calling add* methods. It has a
 * heading over a centred frame whose vertical layout holds list grids at the top, side-by-side
 * form columns, and rows of buttons. Each text field is recorded under its entry mode, so the
 * on-screen keyboard binds it whether setKeyboard runs before or after the field is added. Keypad
 * fields are read-only and open the shared keypad on a mouse press through eventFilter. HeaderFit
 * keeps each list's column captions readable as the view resizes or its model changes.
 */
#include "core/screens/maintenanceform.h"

#include "core/keypad.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/screenregistry.h"
#include "core/screens/touchstyle.h"
#include "core/session.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTableView>
#include <QVBoxLayout>

namespace {
/// The keyboard's switch is on for these fields whatever the settings say.
const Session& keyboardAlwaysOn()
{
    // A function-local static keeps the returned reference valid after the call. Only
    // VirtualKeyboard is set; the other Session fields keep their defaults.
    static const Session on = [] {
        Session s;
        s.VirtualKeyboard = true;
        return s;
    }();
    return on;
}

/// Keeps a list's captions readable at every width. When each caption's
/// longest word fits, the columns share the width and a long caption breaks
/// onto a second line; when even that is too narrow (many columns on a
/// small display) each column is as wide as its caption on one line and the
/// list scrolls sideways.
class HeaderFit : public QObject {
public:
    // Parented to the table, so it is deleted with it. The header is fixed at two caption lines
    // plus 10 pixels, so a caption wrapped onto two lines always fits.
    explicit HeaderFit(QTableView* grid) : QObject(grid), m_grid(grid)
    {
        QHeaderView* header = grid->horizontalHeader();
        header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
        header->setStyleSheet(QStringLiteral("QHeaderView::section { font-size: %1px; padding: 2px; }").arg(PixelSize));
        m_font = header->font();
        m_font.setPixelSize(PixelSize);
        m_font.setBold(true);
        header->setFixedHeight(2 * QFontMetrics(m_font).lineSpacing() + 10);
        // The viewport's width is what fit() compares against, so its resizes trigger a new fit.
        grid->viewport()->installEventFilter(this);
        // The model must already be set when this is constructed, as addListGrid does, for these
        // connections to be made.
        if (QAbstractItemModel* model = grid->model()) {
            connect(model, &QAbstractItemModel::headerDataChanged, this, &HeaderFit::fit);
            connect(model, &QAbstractItemModel::modelReset, this, &HeaderFit::fit);
            connect(model, &QAbstractItemModel::columnsInserted, this, &HeaderFit::fit);
        }
        fit();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        // Returning false lets the viewport still handle the resize itself.
        return false;
    }

private:
    static constexpr int PixelSize = 15;
    static constexpr int Padding = 14;

    void fit()
    {
        QAbstractItemModel* model = m_grid->model();
        QHeaderView* header = m_grid->horizontalHeader();
        // With no model or no columns there is nothing to size.
        if (!model || model->columnCount() == 0)
            return;
        const QFontMetrics fm(m_font);
        // wrapped sums, over all columns, each caption's widest word plus Padding, which is the
        // narrowest a caption can be with word wrap. oneLine holds each caption's full single-line
        // width. For example, "Unit Price" with word widths 40 and 38 and "Qty" at 25 give wrapped
        // = 54 + 39 = 93.
        int wrapped = 0;
        QList<int> oneLine;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString caption = model->headerData(c, Qt::Horizontal).toString();
            int longestWord = 0;
            for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                longestWord = qMax(longestWord, fm.horizontalAdvance(word));
            wrapped += longestWord + Padding;
            oneLine.append(fm.horizontalAdvance(caption) + Padding);
        }
        // If every column fits when wrapped, Stretch shares the viewport width among the columns
        // and long captions break onto a second line.
        if (wrapped <= m_grid->viewport()->width()) {
            header->setSectionResizeMode(QHeaderView::Stretch);
            return;
        }
        // Otherwise each column is fixed at its one-line width and the list scrolls sideways. The
        // last section is not stretched, so the set widths stand.
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setStretchLastSection(false);
        // A slimmer bar than the touch default leaves the list its rows.
        m_grid->horizontalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:horizontal { height: 24px; }"));
        for (int c = 0; c < oneLine.size(); ++c)
            header->resizeSection(c, oneLine.at(c));
    }

    QTableView* m_grid;
    QFont m_font;
};
} // namespace

// name becomes the object name. The frame's vertical layout starts with one row of field columns
// and one button row. m_fields and m_buttons are the current column and the current button row
// that the add* methods fill.
MaintenanceForm::MaintenanceForm(const QString& name, const QString& heading, ScreenRegistry& screens, QWidget* parent)
    : QWidget(parent), m_screens(screens)
{
    setObjectName(name);
    setWindowTitle(heading);
    TouchStyle::makeFullScreenWindow(this);

    auto* lblHeading = new QLabel(heading, this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setProperty("role", QStringLiteral("heading"));
    lblHeading->setAlignment(Qt::AlignCenter);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraMaintenance"));
    frame->setProperty("role", QStringLiteral("frame"));
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(24, 24, 24, 24);
    inner->setSpacing(16);
    m_body = frame;
    m_columns = new QHBoxLayout;
    m_columns->setSpacing(24);
    inner->addLayout(m_columns);
    m_fields = new QFormLayout;
    m_fields->setSpacing(12);
    m_columns->addLayout(m_fields);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(16);
    inner->addLayout(m_buttons);

    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(7, 16, 7, 7);
    outer->addWidget(lblHeading, 0, 0, 1, 3);
    outer->addWidget(frame, 2, 1);
    outer->setRowStretch(1, 1);
    outer->setRowStretch(3, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
}

void MaintenanceForm::setKeyboard(frmKeyboard* keyboard, const Session& session)
{
    m_keyboard = keyboard;
    // Only the address of session is kept, so session must outlive this form for fields added
    // later to be bound.
    m_session = &session;
    // A null keyboard stores the pointers but binds nothing.
    if (!m_keyboard)
        return;
    // This binds the fields added before this call. Fields added afterwards bind themselves in
    // addField and addTextArea.
    for (QLineEdit* f : std::as_const(m_keyboardFields))
        m_keyboard->bindTextBox(f, session);
    for (QLineEdit* f : std::as_const(m_alwaysKeyboardFields))
        m_keyboard->bindTextBox(f, keyboardAlwaysOn());
    for (QWidget* f : std::as_const(m_keyboardAreas))
        m_keyboard->bindTextBox(f, session);
}

// target is copied into Keypad::KeypadTarget each time a keypad field opens the keypad.
void MaintenanceForm::setKeypad(Keypad& keypad, int target)
{
    m_keypad = &keypad;
    m_keypadTarget = target;
}

QTableView* MaintenanceForm::addListGrid(const QString& name, QAbstractItemModel* model)
{
    auto* grid = new QTableView(m_body);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    new HeaderFit(grid);
    // Inserting at index 0 puts each list above the field columns, so a second list would sit
    // above the first. Stretch 1 gives the list the spare height.
    static_cast<QVBoxLayout*>(m_body->layout())->insertWidget(0, grid, 1);
    return grid;
}

QComboBox* MaintenanceForm::addChoice(const QString& name, const QString& caption, const QStringList& items)
{
    auto* box = new QComboBox(m_body);
    box->setObjectName(name);
    box->addItems(items);
    auto* label = new QLabel(caption, m_body);
    label->setBuddy(box);
    m_fields->addRow(label, box);
    return box;
}

QLineEdit* MaintenanceForm::addField(const QString& name, const QString& caption, Entry entry,
                                     const QString& keypadTitle, bool money)
{
    auto* field = new QLineEdit(m_body);
    field->setObjectName(name);
    auto* label = new QLabel(caption, m_body);
    label->setBuddy(field);
    m_fields->addRow(label, field);
    switch (entry) {
    case Entry::Keyboard:
        m_keyboardFields.append(field);
        // The field is bound now only when setKeyboard has already run. Otherwise setKeyboard
        // binds it later from m_keyboardFields.
        if (m_keyboard && m_session)
            m_keyboard->bindTextBox(field, *m_session);
        break;
    case Entry::KeyboardAlways:
        m_alwaysKeyboardFields.append(field);
        // The always-on session needs no stored session, so only the keyboard has to be present.
        if (m_keyboard)
            m_keyboard->bindTextBox(field, keyboardAlwaysOn());
        break;
    case Entry::Keypad:
        // Read-only, so the value can come only from the keypad, which eventFilter opens on a
        // press.
        field->setReadOnly(true);
        field->installEventFilter(this);
        // An empty keypadTitle falls back to the caption. For example, a field captioned "Price"
        // gives the keypad the title "Price".
        m_keypadFields.append({field, keypadTitle.isEmpty() ? caption : keypadTitle, money});
        break;
    case Entry::Plain:
        break;
    }
    return field;
}

QPlainTextEdit* MaintenanceForm::addTextArea(const QString& name, const QString& caption, int lines)
{
    auto* area = new QPlainTextEdit(m_body);
    area->setObjectName(name);
    area->setTabChangesFocus(true);
    // Polishing first applies the style, so the font metrics and frame width below are the styled
    // ones.
    area->ensurePolished();
    const int lineHeight = area->fontMetrics().lineSpacing();
    // The height is exact for the given number of lines. For example, 3 lines at 18px spacing with
    // a 1px frame and a 4px margin give 54 + 2 * (1 + 4) = 64.
    area->setFixedHeight(lines * lineHeight + 2 * (area->frameWidth() + int(area->document()->documentMargin())));
    auto* label = new QLabel(caption, m_body);
    label->setBuddy(area);
    m_fields->addRow(label, area);
    // Text areas are bound with the form's session, like Keyboard fields, whether the keyboard is
    // set before or after this call.
    m_keyboardAreas.append(area);
    if (m_keyboard && m_session)
        m_keyboard->bindTextBox(area, *m_session);
    return area;
}

QPushButton* MaintenanceForm::addButton(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, m_body);
    b->setObjectName(name);
    b->setProperty("role", QStringLiteral("menu"));
    m_buttons->addWidget(b);
    return b;
}

// Later addField, addChoice and addTextArea calls go into this new column, to the right of the
// previous ones.
void MaintenanceForm::startFieldColumn()
{
    m_fields = new QFormLayout;
    m_fields->setSpacing(12);
    m_columns->addLayout(m_fields);
}

// A new button row below everything added so far; later addButton calls go into it.
void MaintenanceForm::startButtonRow()
{
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(16);
    static_cast<QVBoxLayout*>(m_body->layout())->addLayout(m_buttons);
}

void MaintenanceForm::closeTo(const QString& returnTo)
{
    hide();
    m_screens.show(returnTo);
}

// Only fields registered as keypad fields open the keypad. It is reset, given the target and the
// prompt, then shown through the registry. m_keypadField records which field the result is for.
void MaintenanceForm::openKeypadFor(QLineEdit* field)
{
    if (!m_keypad)
        return;
    for (const KeypadField& k : std::as_const(m_keypadFields)) {
        if (k.field != field)
            continue;
        m_keypadField = field;
        m_keypad->ResetKeypad();
        m_keypad->KeypadTarget = m_keypadTarget;
        m_keypad->Ask({k.title, k.money});
        m_screens.show(QStringLiteral("frmSmallKeypad"));
        return;
    }
}

bool MaintenanceForm::eventFilter(QObject* watched, QEvent* event)
{
    // The keypad opens on press rather than release. The base filter's result is returned, so the
    // press still reaches the field.
    if (event->type() == QEvent::MouseButtonPress)
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            openKeypadFor(field);
    return QWidget::eventFilter(watched, event);
}
