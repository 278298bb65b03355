/*
 * Builds and runs the mix-and-match offer screen, a full-screen widget with three framed columns.
 * The first holds the offer, the second one group's rule with the offers found below it, and the
 * third the group products with their grid. Every action reads the offer id from txtOfferid
 * through shownOffer, and every change goes through the offer store member. Number fields are
 * read-only and filled from the small keypad: askKeypad records which field asked in m_action, and
 * SKeyPadReturn uses it when the answer comes back. Clicking an offer row reloads the offer, its
 * group lists, its first group's rule and its products.
 */
#include "backoffice/screens/frmmixandmatch.h"

#include "core/formatting.h"
#include "core/messages.h"
#include "core/querytablemodel.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/screenregistry.h"
#include "core/screens/touchstyle.h"
#include "core/tillcontext.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
const QString ManagerMenu = QStringLiteral("frmManagerFunction");

/// The picture on the code key: a few bars of a barcode.
QIcon barcodePicture()
{
    QPixmap pix(44, 28);
    pix.fill(Qt::white);
    QPainter p(&pix);
    int x = 3;
    for (int w : {2, 1, 3, 1, 1, 2, 3, 1, 2, 1, 1, 3, 2, 1})
    {
        p.fillRect(x, 3, w, 22, Qt::black);
        x += w + 1;
    }
    return QIcon(pix);
}

// Builds a read-only results grid that selects one whole row at a time, hides row numbers and
// stretches the last column to the edge.
QTableView* grid(const QString& name, QueryTableModel* model, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}
} // namespace

frmMixandMatch::frmMixandMatch(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                               QWidget* parent)
    : QWidget(parent), m_till(till), m_screens(screens), m_keypad(keypad), m_store(till)
{
    setObjectName(QStringLiteral("frmMixandMatch"));
    setWindowTitle(QStringLiteral("Mix And Match"));
    // This is not a MaintenanceForm, so it lays itself out and sets up its own full-screen window.
    TouchStyle::makeFullScreenWindow(this);

    auto* heading = new QLabel(QStringLiteral("Mix And Match"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    heading->setProperty("role", QStringLiteral("heading"));
    heading->setAlignment(Qt::AlignCenter);

    const auto line = [](const QString& name, QWidget* f) {
        auto* box = new QLineEdit(f);
        box->setObjectName(name);
        return box;
    };
    const auto combo = [](const QString& name, const QStringList& items, QWidget* f) {
        auto* box = new QComboBox(f);
        box->setObjectName(name);
        box->addItems(items);
        return box;
    };
    // Adds a labelled row to a frame's form layout; the cast holds because frame always gives the
    // box a QFormLayout. A beside widget sits to the right of the control, and the control takes
    // the spare width.
    const auto row = [](QGroupBox* f, const QString& caption, QWidget* control, QWidget* beside = nullptr) {
        auto* label = new QLabel(caption, f);
        label->setBuddy(control);
        auto* form = static_cast<QFormLayout*>(f->layout());
        if (!beside) {
            form->addRow(label, control);
            return;
        }
        auto* h = new QHBoxLayout;
        h->addWidget(control, 1);
        h->addWidget(beside);
        form->addRow(label, h);
    };
    const auto key = [this](const QString& name, const QString& caption, QWidget* f, void (frmMixandMatch::*slot)()) {
        auto* b = new QPushButton(caption, f);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // Places keys in a grid perRow wide: key i goes to row i / perRow and column i % perRow, so
    // the six offer keys at two per row fill three rows.
    const auto keys = [](QGroupBox* f, std::initializer_list<QPushButton*> buttons, int perRow) {
        auto* g = new QGridLayout;
        int i = 0;
        for (QPushButton* b : buttons) {
            g->addWidget(b, i / perRow, i % perRow);
            ++i;
        }
        static_cast<QFormLayout*>(f->layout())->addRow(g);
    };

    // The offer.
    QGroupBox* fraOffer = frame(QStringLiteral("fraOffer"), QStringLiteral("Offer"));
    txtOfferid = line(QStringLiteral("txtOfferid"), fraOffer);
    // Read-only, because the id comes from New or from a grid row.
    txtOfferid->setReadOnly(true);
    txtName = line(QStringLiteral("txtName"), fraOffer);
    cmbActivate = combo(QStringLiteral("cmbActivate"), {QStringLiteral("Yes"), QStringLiteral("No")}, fraOffer);
    txtGroup = line(QStringLiteral("txtGroup"), fraOffer);
    // Set from the keypad through the event filter, never by typing.
    txtGroup->setReadOnly(true);
    row(fraOffer, QStringLiteral("Offer ID"), txtOfferid);
    row(fraOffer, QStringLiteral("Name"), txtName);
    row(fraOffer, QStringLiteral("Activate"), cmbActivate);
    row(fraOffer, QStringLiteral("No of Groups"), txtGroup);
    keys(fraOffer,
         {key(QStringLiteral("cmdNew"), QStringLiteral("New"), fraOffer, &frmMixandMatch::cmdNew_Click),
          key(QStringLiteral("cmdSave"), QStringLiteral("Save"), fraOffer, &frmMixandMatch::cmdSave_Click),
          key(QStringLiteral("cmdFind"), QStringLiteral("Find"), fraOffer, &frmMixandMatch::cmdFind_Click),
          key(QStringLiteral("cmdDelete"), QStringLiteral("Delete"), fraOffer, &frmMixandMatch::cmdDelete_Click),
          key(QStringLiteral("cmdClear"), QStringLiteral("Clear"), fraOffer, &frmMixandMatch::ClearAll),
          key(QStringLiteral("cmdClose"), QStringLiteral("Close"), fraOffer,
              &frmMixandMatch::hide)},
         2);
    // A second handler on the Close key: hide runs first, then the manager menu is shown, because
    // slots run in the order they were connected.
    connect(findChild<QPushButton*>(QStringLiteral("cmdClose")), &QPushButton::clicked, this,
            [this] { m_screens.show(ManagerMenu); });

    // One group's rule.
    QGroupBox* fraGroup = frame(QStringLiteral("fraGroup"), QStringLiteral("Group"));
    cmbGroup = combo(QStringLiteral("cmbGroup"), {}, fraGroup);
    txtUnits = line(QStringLiteral("txtUnits"), fraGroup);
    txtUnits->setReadOnly(true);
    txtAmount = line(QStringLiteral("txtAmount"), fraGroup);
    txtAmount->setReadOnly(true);
    // The order matters. cmbGroup_Click sets the type by index from the stored rule,
    // cmdSaveGroup_Click saves the index, and indexes 1 and 3 are the percent types that show
    // lblPercent.
    cmbType = combo(QStringLiteral("cmbType"),
                    {QStringLiteral("Amount"), QStringLiteral("%OfUnitPrice"), QStringLiteral("Off"), QStringLiteral("%Off")},
                    fraGroup);
    lblPercent = new QLabel(QStringLiteral("%"), fraGroup);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    row(fraGroup, QStringLiteral("Group"), cmbGroup);
    row(fraGroup, QStringLiteral("Required Qty"), txtUnits);
    row(fraGroup, QStringLiteral("Amount"), txtAmount, lblPercent);
    row(fraGroup, QStringLiteral("Amount Type"), cmbType);
    keys(fraGroup,
         {key(QStringLiteral("CmdSaveGroup"), QStringLiteral("Save"), fraGroup, &frmMixandMatch::cmdSaveGroup_Click),
          key(QStringLiteral("cmdRemoveGroup"), QStringLiteral("Delete"), fraGroup,
              &frmMixandMatch::cmdRemoveGroup_Click)},
         2);

    // The products of the groups.
    QGroupBox* fraProducts = frame(QStringLiteral("fraProducts"), QStringLiteral("Products"));
    cmbGroupNo = combo(QStringLiteral("cmbGroupNo"), {}, fraProducts);
    txtProduct = line(QStringLiteral("txtProduct"), fraProducts);
    cmdBarcode = new QPushButton(fraProducts);
    cmdBarcode->setObjectName(QStringLiteral("cmdBarcode"));
    cmdBarcode->setIcon(barcodePicture());
    cmdBarcode->setIconSize(QSize(44, 28));
    cmdBarcode->setAccessibleName(QStringLiteral("Barcode"));
    cmdBarcode->setMinimumSize(56, 48);
    txtDescription = line(QStringLiteral("txtDescription"), fraProducts);
    txtDescription->setReadOnly(true);
    row(fraProducts, QStringLiteral("Group No"), cmbGroupNo);
    row(fraProducts, QStringLiteral("Product"), txtProduct, cmdBarcode);
    row(fraProducts, QStringLiteral("Description"), txtDescription);
    keys(fraProducts,
         {key(QStringLiteral("cmdAdd"), QStringLiteral("Add"), fraProducts, &frmMixandMatch::cmdAdd_Click),
          key(QStringLiteral("cmdRemove"), QStringLiteral("Remove"), fraProducts, &frmMixandMatch::cmdRemove_Click)},
         2);

    using F = ColumnSpec::Format;
    m_offers = new QueryTableModel({{QStringLiteral("ID"), QStringLiteral("offerid"), F::Integer},
                                    {QStringLiteral("Name"), QStringLiteral("name")},
                                    {QStringLiteral("Groups"), QStringLiteral("groups"), F::Integer},
                                    {QStringLiteral("Activate"), QStringLiteral("activate")}},
                                   this);
    m_products = new QueryTableModel({{QStringLiteral("Barcode"), QStringLiteral("barcode")},
                                      {QStringLiteral("Description"), QStringLiteral("description")},
                                      {QStringLiteral("Group"), QStringLiteral("groupno"), F::Integer}},
                                     this);
    flexGridMixandMatch = grid(QStringLiteral("flexGridMixandMatch"), m_offers, this);
    flexGridProducts = grid(QStringLiteral("flexGridProducts"), m_products, this);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(10);
    auto* left = new QVBoxLayout;
    left->addWidget(fraOffer);
    left->addStretch(1);
    // The offers found sit in the middle, where the group's rule leaves room.
    auto* middle = new QVBoxLayout;
    middle->addWidget(fraGroup);
    middle->addWidget(flexGridMixandMatch, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(fraProducts);
    right->addWidget(flexGridProducts, 1);
    columns->addLayout(left, 1);
    columns->addLayout(middle, 1);
    columns->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(7, 7, 7, 7);
    outer->addWidget(heading);
    outer->addLayout(columns, 1);

    connect(cmbGroup, &QComboBox::activated, this, &frmMixandMatch::cmbGroup_Click);
    // Shows the % sign only for the two percent types.
    connect(cmbType, &QComboBox::currentIndexChanged, this,
            [this](int type) { lblPercent->setVisible(type == 1 || type == 3); });
    // Starts hidden, because index 0 (Amount) is current and no change signal has fired yet.
    lblPercent->setVisible(false);
    connect(flexGridMixandMatch, &QTableView::clicked, this, &frmMixandMatch::flexGridMixandMatch_Click);
    connect(flexGridProducts, &QTableView::clicked, this, &frmMixandMatch::flexGridProducts_Click);
    // The scanner types the code and ends it with a line feed.
    connect(txtProduct, &QLineEdit::returnPressed, this, [this] { productScanned(txtProduct->text()); });
    connect(cmdBarcode, &QPushButton::clicked, this,
            [this] { askKeypad(CodeAction, QStringLiteral("Barcode"), false); });
    // A press on any of the three number boxes opens the keypad, and a double-click on the product
    // box empties it.
    for (QLineEdit* box : {txtGroup, txtUnits, txtAmount, txtProduct})
        box->installEventFilter(this);

    // Only the name box takes the on-screen keyboard, and only if one was given.
    if (keyboard)
        keyboard->bindTextBox(txtName, till.session);
    m_keypad.registerTarget(Keypad::MixandMatch, this);
    // Puts the default zeros into the number boxes.
    ClearAll();
}

frmMixandMatch::~frmMixandMatch()
{
    // Unregisters only if this form is still the MixandMatch receiver, leaving any later one in
    // place.
    if (m_keypad.receiver(Keypad::MixandMatch) == this)
        m_keypad.registerTarget(Keypad::MixandMatch, nullptr);
}

// Makes a titled box that owns a QFormLayout; row and keys rely on that layout type.
QGroupBox* frmMixandMatch::frame(const QString& name, const QString& caption)
{
    auto* f = new QGroupBox(caption, this);
    f->setObjectName(name);
    auto* form = new QFormLayout(f);
    form->setSpacing(8);
    return f;
}

qint64 frmMixandMatch::shownOffer() const
{
    // Empty or non-numeric text gives 0, which every action reads as no offer.
    return txtOfferid->text().toLongLong();
}

bool frmMixandMatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == txtProduct) {
        txtProduct->clear();
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == txtUnits)
            askKeypad(UnitsAction, QStringLiteral("Required Qty"), false);
        else if (watched == txtAmount)
            askKeypad(AmountAction, QStringLiteral("Amount"), true);
        else if (watched == txtGroup)
            askKeypad(GroupsAction, QStringLiteral("No of Groups"), false);
    }
    // Events are not consumed, so presses and double-clicks still reach the boxes.
    return QWidget::eventFilter(watched, event);
}

// Records which field asked before switching to the keypad screen, because the answer comes back
// later to SKeyPadReturn.
void frmMixandMatch::askKeypad(Action action, const QString& title, bool money)
{
    m_action = action;
    m_keypad.ResetKeypad();
    m_keypad.KeypadTarget = Keypad::MixandMatch;
    // money asks for a money prompt; only the amount field asks for one.
    m_keypad.Ask({title, money});
    m_screens.show(QStringLiteral("frmSmallKeypad"));
}

void frmMixandMatch::SKeyPadReturn()
{
    const double value = m_keypad.Result.Value;
    // Nothing changes when no offer is shown or the answer is zero; either way the action is
    // cleared and the form comes back.
    if (shownOffer() > 0 && value > 0) {
        // The keypad reads digits as pence: whole numbers come back / 100.
        const QString whole = QString::number(value * 100, 'f', 0);
        switch (m_action) {
        // Typing 3 on the keypad gives 0.03, which becomes "3" here; the amount instead keeps the
        // money value.
        case UnitsAction: txtUnits->setText(whole); break;
        case AmountAction: txtAmount->setText(Fmt::Money(value)); break;
        case GroupsAction:
            // The store checks the group count and returns 0 to refuse it. On success, both group
            // combos are refilled from 1 up to that count.
            if (const int groups = m_store.GroupCount(whole)) {
                txtGroup->setText(whole);
                fillGroupLists(groups);
            }
            break;
        case CodeAction: {
            const QString code = m_keypad.Result.Text;
            // The code is taken from the keypad's text, which must be exactly four characters
            // long.
            if (code.size() != 4)
                m_till.messages.ShowError(QStringLiteral("Barcode should 4 digits"));
            else
                productScanned(code);
            break;
        }
        case NoAction: break;
        }
    }
    // Cleared so that a later keypad answer without a new ask does nothing.
    m_action = NoAction;
    show();
    // Raised so the form comes in front of the keypad screen.
    raise();
}

void frmMixandMatch::fillGroupLists(int groups)
{
    cmbGroup->clear();
    cmbGroupNo->clear();
    // Both combos list 1 up to groups: with 3 they hold 1, 2 and 3, and with 0 or less they stay
    // empty.
    for (int g = 1; g <= groups; ++g) {
        cmbGroup->addItem(QString::number(g));
        cmbGroupNo->addItem(QString::number(g));
    }
}

// Resets the number boxes to zero and empties the text boxes, both group combos and both grids;
// Activate and Amount Type keep their current choice.
void frmMixandMatch::ClearAll()
{
    txtAmount->setText(QStringLiteral("0.00"));
    txtUnits->setText(QStringLiteral("0"));
    txtGroup->setText(QStringLiteral("0"));
    for (QLineEdit* box : {txtName, txtOfferid, txtProduct, txtDescription})
        box->clear();
    cmbGroup->clear();
    cmbGroupNo->clear();
    m_offers->setRows({});
    m_products->setRows({});
}

void frmMixandMatch::cmdNew_Click()
{
    ClearAll();
    // A zero id from the store leaves the form cleared with no offer.
    if (const qint64 offerid = m_store.New())
        txtOfferid->setText(QString::number(offerid));
}

void frmMixandMatch::cmdSave_Click()
{
    if (shownOffer() <= 0)
        return;
    // The store's answer is not checked; the offers grid is emptied so the next Find shows the
    // change.
    m_store.Save(shownOffer(), txtName->text(), cmbActivate->currentText(), txtGroup->text());
    m_offers->setRows({});
}

void frmMixandMatch::cmdFind_Click()
{
    m_offers->setRows({});
    m_offers->setRows(m_store.Find(txtName->text(), txtProduct->text()));
}

void frmMixandMatch::cmdDelete_Click()
{
    // The form is cleared even when there is no offer to delete.
    if (shownOffer() > 0)
        m_store.Delete(shownOffer());
    ClearAll();
}

void frmMixandMatch::cmbGroup_Click()
{
    // Zeroed first, so a group with no stored rule shows zeros; the amount type is left as it was.
    txtAmount->setText(QStringLiteral("0.00"));
    txtUnits->setText(QStringLiteral("0"));
    const int group = cmbGroup->currentText().toInt();
    if (shownOffer() <= 0 || group <= 0)
        return;
    const std::optional<Row> rule = m_store.LoadGroup(shownOffer(), group);
    if (!rule || rule->size() == 0)
        return;
    txtAmount->setText(Fmt::Money(rule->number(QStringLiteral("amount"))));
    txtUnits->setText(rule->text(QStringLiteral("units")));
    // The stored type is used directly as the cmbType index.
    cmbType->setCurrentIndex(int(rule->integer(QStringLiteral("type"))));
}

void frmMixandMatch::cmdSaveGroup_Click()
{
    // Sent as shown, even with no offer or group; the store decides whether to save.
    m_store.SaveGroup(shownOffer(), cmbGroup->currentText().toInt(),
                      {txtUnits->text(), txtAmount->text(), cmbType->currentIndex()});
}

void frmMixandMatch::cmdRemoveGroup_Click()
{
    // The products grid is reloaded only when the store reports success.
    if (m_store.DeleteGroup(shownOffer(), cmbGroup->currentText().toInt()))
        LoadProducts();
}

void frmMixandMatch::cmdAdd_Click()
{
    if (m_store.Add(shownOffer(), txtProduct->text(), cmbGroupNo->currentText().toInt()))
        LoadProducts();
}

void frmMixandMatch::cmdRemove_Click()
{
    // The grid is emptied rather than reloaded, whatever the store reports.
    m_store.Remove(shownOffer(), cmbGroupNo->currentText().toInt(), txtProduct->text());
    m_products->setRows({});
}

void frmMixandMatch::LoadProducts()
{
    const qint64 offerid = shownOffer();
    // Emptied first, so an offer with no products shows an empty grid.
    m_products->setRows({});
    m_products->setRows(m_store.LoadProducts(offerid));
}

void frmMixandMatch::flexGridMixandMatch_Click(const QModelIndex& index)
{
    const Row offer = m_offers->rowAt(index.row());
    if (offer.size() == 0)
        return;
    txtOfferid->setText(offer.text(QStringLiteral("offerid")));
    txtName->setText(offer.text(QStringLiteral("name")));
    txtGroup->setText(offer.text(QStringLiteral("groups")));
    // Any stored value other than Yes selects No.
    cmbActivate->setCurrentIndex(offer.text(QStringLiteral("activate")) == QLatin1String("Yes") ? 0 : 1);
    // The stored group count is held between 0 and OfferStore::MaxGroups before filling the
    // combos, so a negative count leaves them empty and a large one stops at the maximum. The
    // refill makes group 1 current, so cmbGroup_Click then loads its rule.
    fillGroupLists(int(std::clamp<qint64>(offer.integer(QStringLiteral("groups")), 0, OfferStore::MaxGroups)));
    cmbGroup_Click();
    LoadProducts();
}

void frmMixandMatch::flexGridProducts_Click(const QModelIndex& index)
{
    const Row product = m_products->rowAt(index.row());
    if (product.size() == 0)
        return;
    txtProduct->setText(product.text(QStringLiteral("barcode")));
    txtDescription->setText(product.text(QStringLiteral("description")));
    // Selects the matching group number when the combo lists it; otherwise the combo keeps its
    // current choice.
    cmbGroupNo->setCurrentText(product.text(QStringLiteral("groupno")));
}

// Used both for scanner input ended by Return and for a four-digit code from the keypad; the
// description shown is whatever the store finds for the code.
void frmMixandMatch::productScanned(const QString& barcode)
{
    txtProduct->setText(barcode);
    txtDescription->setText(m_store.LookUpProduct(barcode));
}
