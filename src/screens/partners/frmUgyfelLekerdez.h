#pragma once
#include "CQueryScreen.h"

#include <memory>

namespace Ui {
class frmUgyfelLekerdez;
}
class frmUgyfelAdat;

// The customers by name, city and customer type.
class frmUgyfelLekerdez : public CQueryScreen
{
    Q_OBJECT
public:
    explicit frmUgyfelLekerdez(QWidget *parent = nullptr);
    ~frmUgyfelLekerdez() override;

    frmUgyfelAdat *DataScreen() const { return m_adat.get(); }

private:
    std::unique_ptr<Ui::frmUgyfelLekerdez> ui;
    // A window of its own: the frame's walks over its controls must not reach the data screen's.
    std::unique_ptr<frmUgyfelAdat> m_adat;
};
