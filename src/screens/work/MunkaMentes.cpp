/*
 * Saves work registrations and program positions so that two workstations cannot act on the same
 * numbers. Both entry points follow one path: take a server lock, begin a transaction, read the
 * current figures, write, commit. Two scope objects do the cleanup, so an early return rolls back
 * and unlocks by itself. The limit and its message are kept apart from the saving, so a screen can
 * show why a quantity was refused.
 */
#include "MunkaMentes.h"
#include "CRecord.h"
#include "CadminADO.h"
#include "HuFormat.h"

namespace {
const QChar CR(13);

// Field values may arrive as typed text or as a number; text goes through the Hungarian number
// parser, since QVariant's own conversion does not know that format.
int wholeOf(const QVariant &v)
{
    double d = 0;
    if (v.metaType().id() == QMetaType::QString)
        HuFormat::parseNumber(v.toString(), &d);
    else
        d = v.toDouble();
    return int(d);
}

// Holds a server-side lock for one scope; the embedded engine's queries are no-ops.
class Zar
{
public:
    Zar(CadminADO &ado, const QString &lock, const QString &unlock, CFieldList params)
        : m_ado(ado), m_unlock(unlock), m_params(std::move(params))
    {
        CArray a;
        // Zero rows and a failed call both mean the lock was not obtained; the destructor then
        // sends no unlock.
        m_held = m_ado.FillArray(lock, m_params, a) > 0;
    }
    ~Zar()
    {
        if (!m_held)
            return;
        CArray a;
        m_ado.FillArray(m_unlock, m_params, a);
    }
    bool held() const { return m_held; }

private:
    CadminADO &m_ado;
    QString m_unlock;
    // Kept as a copy, because the unlock query needs the same parameters when the scope ends.
    CFieldList m_params;
    bool m_held = false;
};

// A transaction that rolls back unless committed.
class Tranzakcio
{
public:
    explicit Tranzakcio(CadminADO &ado) : m_ado(ado)
    {
        m_open = ado.TransBegun();
    }
    ~Tranzakcio()
    {
        if (m_open)
            m_ado.RollbackTrans();
    }
    bool open() const { return m_open; }
    bool commit()
    {
        // Cleared before the commit, so the destructor does not roll back a transaction that has
        // already been ended, even if the commit failed.
        m_open = false;
        m_ado.CommitTrans();
        return m_ado.LastTransOk();
    }

private:
    CadminADO &m_ado;
    bool m_open = false;
};
}

const QString KeretCim = QStringLiteral("Mennyiség!");

double FirstNumber(CadminADO &ado, const QString &query, CFieldList &params, int *rows)
{
    CArray a;
    const int n = ado.FillArray(query, params, a);
    // Handed out before the early returns, so a caller can tell a real 0 from no row or a failed
    // call.
    if (rows)
        *rows = n;
    if (n <= 0 || a.isEmpty() || a[0].isEmpty())
        return 0;
    const QVariant &v = a[0][0];
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QString) {
        double d = 0;
        return HuFormat::parseNumber(v.toString(), &d) ? d : 0;
    }
    return v.toDouble();
}

MunkaKeret ReadMunkaKeret(CadminADO &ado, CFieldList &params)
{
    MunkaKeret k;
    int a = 0, b = 0;
    k.max = int(FirstNumber(ado, QStringLiteral("rpc_GetTermTetMaxDB"), params, &a));
    k.kesz = int(FirstNumber(ado, QStringLiteral("rpc_GetTermJegyKesz"), params, &b));
    // No row is a plain 0; only a refused call counts as not read.
    k.ok = a >= 0 && b >= 0;
    return k;
}

QString KeretUzenet(const MunkaKeret &k)
{
    // With 100 undertaken and 70 finished, the message gives 100, 70 and the remaining 30.
    return QStringLiteral("Nem lehet több elemet elkészíteni, mint a felvállalt: ") + QString::number(k.max)
           + QStringLiteral(" db") + CR + QStringLiteral("és az eddig elkészített mennysiség különbsége: ")
           + QString::number(k.kesz) + QStringLiteral(" db!") + CR
           + QStringLiteral("Így a fennmaradó elkészíthető mennyiség: ") + QString::number(k.max - k.kesz)
           + QStringLiteral(" db!!!");
}

MunkaMentesEredmeny SaveTermMozg(CadminADO &ado, CRecord &record, bool update)
{
    // The result starts as Hiba, so each early return below reports a failure without setting
    // anything.
    MunkaMentesEredmeny r;
    CFieldList &fields = record.Fields();
    CFieldList lockParams;
    lockParams.add(QStringLiteral("TERMJEGYID"), fields.value(QStringLiteral("TERMJEGYID")), FieldType::Int32);
    // Declared before the transaction, so it is destroyed after it: the commit or rollback is done
    // before another workstation can get the lock. Swapping the two declarations would break this.
    Zar zar(ado, QStringLiteral("rpc_TermJegyZar"), QStringLiteral("rpc_TermJegyZarFel"), lockParams);
    if (!zar.held())
        return r;
    Tranzakcio tr(ado);
    // BeginTrans has told the user why it could not begin.
    if (!tr.open())
        return r;
    r.keret = ReadMunkaKeret(ado, fields);
    if (!r.keret.ok)
        return r;
    // With 100 undertaken and 70 finished, 30 more pieces pass and 31 are refused; a limit of 0
    // lets any quantity through.
    if (r.keret.Tullepi(wholeOf(fields.value(QStringLiteral("MENNY"))))) {
        r.allapot = MunkaMentesEredmeny::Keret;
        return r;
    }
    // Returning here leaves the transaction uncommitted, so its destructor undoes whatever the
    // record had written.
    if (!(update ? record.Update() : record.Insert()))
        return r;
    if (tr.commit())
        r.allapot = MunkaMentesEredmeny::Mentve;
    return r;
}

int AssignMunkaProgram(CadminADO &ado, int termJegyId, bool re)
{
    // This lock has no ticket parameter, because the next position is shared by the whole program
    // and not by one ticket.
    Zar zar(ado, QStringLiteral("rpc_MunkaRegZar"), QStringLiteral("rpc_MunkaRegZarFel"), CFieldList());
    if (!zar.held())
        return -1;
    Tranzakcio tr(ado);
    if (!tr.open())
        return -1;
    CFieldList none;
    int rows = 0;
    const double next = FirstNumber(ado, QStringLiteral("rpc_GetMunkaRegSorsz"), none, &rows);
    // Without a number nothing is assigned; a failed call was reported.
    if (rows <= 0 || next < 1 || next > 32767)
        return -1;
    CFieldList p;
    p.add(QStringLiteral("TERMJEGYID"), termJegyId, FieldType::Int32);
    p.add(QStringLiteral("SORSZAM"), int(next), FieldType::Int16);
    if (!ado.Exec(re ? QStringLiteral("rpc_UpdMunkaRegRE") : QStringLiteral("rpc_UpdMunkaReg"), p))
        return -1;
    return tr.commit() ? int(next) : -1;
}
