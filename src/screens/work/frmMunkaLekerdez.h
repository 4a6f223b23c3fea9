#pragma once
#include "CQueryScreen.h"

#include <memory>

namespace Ui {
class frmMunkaLekerdez;
}
class frmUgyfelAdat;

// The daily work program: the tickets with the ticket list's filters; a
// double-click puts a ticket into the program at the next position, and in
// the program's own view takes it off.
class frmMunkaLekerdez : public CQueryScreen
{
    Q_OBJECT
public:
    explicit frmMunkaLekerdez(QWidget *parent = nullptr);
    ~frmMunkaLekerdez() override;

    // Reloads the product, material and year lists of the filters.
    void ParamRefresh();
    bool Privileged() const;
    // The buttons beside the product and material combos open screens of
    // other subsystems; until they are given, the buttons are not shown.
    void SetProductScreen(IDataScreen *screen);
    void SetMaterialScreen(IDataScreen *screen);

    static const QString ProgramView;  // "2"

public slots:
    void ClearFilters() override;
    // The proposal of an order for the open tickets of the filters; an
    // accepted one is on the program when the grid is refreshed.
    void Javaslat();

protected:
    void InitialParams(CFieldList &params) override;
    void GridDoubleClick() override;
    void ViewChanged() override;

private:
    std::unique_ptr<Ui::frmMunkaLekerdez> ui;
    std::unique_ptr<frmUgyfelAdat> m_ugyfAdat;
};
