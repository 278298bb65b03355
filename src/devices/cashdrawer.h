#pragma once

/// The cash drawer, opened by the bytes of the CashDrawerCode setting written
/// to the device named by CashDrawerPort.
class CashDrawer {
public:
    virtual ~CashDrawer() = default;
    /// Opens the drawer; a failure is logged and shown
    /// ("Cash drawer could not open please check settings"). False on failure.
    virtual bool OpenCashDrawer() = 0;
};
