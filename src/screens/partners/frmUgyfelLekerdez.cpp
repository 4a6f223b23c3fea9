/*
 * Configures the customer query through the settings of its CQueryScreen base, in the constructor
 * alone.
 */
#include "frmUgyfelLekerdez.h"
#include "ui_frmUgyfelLekerdez.h"

#include "frmUgyfelAdat.h"

frmUgyfelLekerdez::frmUgyfelLekerdez(QWidget *parent)
    : CQueryScreen(parent), ui(std::make_unique<Ui::frmUgyfelLekerdez>()), m_adat(std::make_unique<frmUgyfelAdat>())
{
    ui->setupUi(this);
    QuerySettings &s = Settings();
    s.DefaultView = QStringLiteral("1");
    s.DefaultReport = QStringLiteral("Rep001");
    s.CodeType = QStringLiteral("01");
    s.KeyName = QStringLiteral("UGYFID");
    s.DeleteEnding = QStringLiteral(" nevü ügyfelet?");
    // The data screen is created in the initializer list, so the pointer is valid here; m_adat
    // keeps ownership.
    s.Items = {{QStringLiteral("UGYFEL"), m_adat.get(), QStringLiteral("Az ügyfél adat")}};
    s.NewRecordParams = {QStringLiteral("NEV"), QStringLiteral("UGYFELNEV"), QStringLiteral("VAROS"),
                         QStringLiteral("VAROS"), QStringLiteral("TIPUS"), QStringLiteral("TIPUS")};
}

// The members' types are complete only in this source file, which their unique_ptr deletion
// requires.
frmUgyfelLekerdez::~frmUgyfelLekerdez() = default;
