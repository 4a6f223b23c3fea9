#pragma once
#include "CQueryScreen.h"

#include <memory>

namespace Ui {
class frmDolgLekerdez;
}
class frmDolgAdat;

// The employees by name and position.
class frmDolgLekerdez : public CQueryScreen
{
    Q_OBJECT
public:
    explicit frmDolgLekerdez(QWidget *parent = nullptr);
    ~frmDolgLekerdez() override;

    frmDolgAdat *DataScreen() const { return m_adat.get(); }

private:
    std::unique_ptr<Ui::frmDolgLekerdez> ui;
    // A window of its own: the frame's walks over its controls must not reach the data screen's.
    std::unique_ptr<frmDolgAdat> m_adat;
};
