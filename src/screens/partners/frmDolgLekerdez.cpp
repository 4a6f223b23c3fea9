/*
 * Configures the employee query: the constructor fills the settings of the CQueryScreen base and
 * links the data screen to them.
 */
#include "frmDolgLekerdez.h"
#include "ui_frmDolgLekerdez.h"

#include "frmDolgAdat.h"

frmDolgLekerdez::frmDolgLekerdez(QWidget *parent)
    : CQueryScreen(parent), ui(std::make_unique<Ui::frmDolgLekerdez>()), m_adat(std::make_unique<frmDolgAdat>())
{
    ui->setupUi(this);
    QuerySettings &s = Settings();
    s.DefaultView = QStringLiteral("1");
    s.DefaultReport = QStringLiteral("Rep003");
    s.CodeType = QStringLiteral("03");
    s.KeyName = QStringLiteral("DOLGID");
    s.DeleteEnding = QStringLiteral(" nevü dolgozót?");
    // The item gets a plain pointer; m_adat remains the owner.
    s.Items = {{QStringLiteral("DOLGOZO"), m_adat.get(), QStringLiteral("A dolgozó adat")}};
    s.NewRecordParams = {QStringLiteral("NEV"), QStringLiteral("DOLGNEV"), QStringLiteral("BEOSZT"),
                         QStringLiteral("BEOSZT")};
}

// Defined here because unique_ptr needs the complete types to delete them, and the header only
// declares them.
frmDolgLekerdez::~frmDolgLekerdez() = default;
