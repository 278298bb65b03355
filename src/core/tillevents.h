#pragma once

#include <QObject>

/// The typed signals subsystems send each other, handed to every one of
/// them in the till context. A subsystem that keeps a copy of shared data
/// (department names, currency notes, the settings) reloads it when told it
/// changed; none of them needs to know which screen made the change.
class TillEvents : public QObject {
    Q_OBJECT
public:
    /// The parts of the catalogue that other screens keep copies of.
    enum class Catalogue { Departments, Notes, Products, Offers, Taxes };
    Q_ENUM(Catalogue)

signals:
    /// Part of the catalogue was saved.
    void catalogueChanged(TillEvents::Catalogue what);
    /// The settings table was saved.
    void settingsChanged();
    /// A sale was completed and its invoice written.
    void saleCompleted(qint64 invoiceid);
    /// The first main-menu load of a run, after the settings are read: the
    /// moment for start-up work such as opening the pole display.
    void tillOpening();
    /// The database could not be reached at start: the connection settings
    /// are to be put right (nothing else can run in this run).
    void databaseUnreachable();
    /// A supplier was chosen for the product open on the item screen.
    void supplierChosen(qint64 supplierid);
    /// A customer was chosen for the sale in progress.
    void customerChosen(qint64 customerid);
    /// The program is to end now (the connection settings or the database
    /// itself changed, which a running till cannot follow).
    void endRequested();
};
