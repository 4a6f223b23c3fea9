/*
 * Checks the binding between a form's controls and a CFieldList in both directions. ScreenFill and
 * ComboFill bring values, captions and rights to the screen; ScreenRead and ComboValue bring the
 * input back, with validation. A control belongs to the field named after its three-letter prefix,
 * and a combo or list box finds its entries through a tag that names a CKodSzotar section. One
 * SQLite database, one dictionary and one label table serve the whole run, while init renews the
 * three sections and the message recorder for each row. A typical case builds a Form, fills it,
 * acts as the user and reads it back.
 */
#include "Binding.h"
#include "CFVisib.h"
#include "CKodSzotar.h"
#include "DbFixture.h"
#include "Labels.h"
#include "MessageRecorder.h"
#include "ui_frmBindTeszt.h"

#include <QtTest>

namespace {
const QString kTitle = QStringLiteral("Hibás adatbevitel!");

// Keys are kept in upper case to match the lookup, which also raises its key. The lookup hands out
// pointers into this hash, so all labels are added before it is set: a later insert could move the
// entries and leave those pointers dangling.
QHash<QString, CFVisSection> g_labels;

void addLabel(const char *key, const char *caption)
{
    CFVisSection s;
    s.Kulcs = QString::fromUtf8(key);
    s.Tartalom = QString::fromUtf8(caption);
    g_labels.insert(s.Kulcs.toUpper(), s);
}

// Note that str("") is a valid variant holding an empty string, which sameValue keeps apart from
// QVariant(), the null value.
QVariant str(const char *s) { return QString::fromUtf8(s); }

// The test form and the fields it is bound to.
struct Form
{
    // Parent of all the controls that setupUi makes, so the pointers in ui are good only while it
    // lives.
    QDialog dialog;
    Ui::frmBindTeszt ui;
    CFieldList fields;
    Form()
    {
        ui.setupUi(&dialog);
        fields.add(QStringLiteral("NEV"), str("Kiss Anna"), FieldType::Text);
        // DB and MENNY differ in width, which sets their limits on reading: 70000 is refused for
        // DB but lies within the range of MENNY.
        fields.add(QStringLiteral("DB"), 12, FieldType::Int16);
        fields.add(QStringLiteral("MENNY"), 1500, FieldType::Int32);
        fields.add(QStringLiteral("AR"), 1234.5, FieldType::Double);
        fields.add(QStringLiteral("DATUM"), QDate(2024, 9, 2), FieldType::Date);
        fields.add(QStringLiteral("MEGJ"), str("első\nmásodik"), FieldType::Text);
        fields.add(QStringLiteral("TIPUS"), str("2"), FieldType::Text);
        fields.add(QStringLiteral("TERMID"), 12, FieldType::Int32);
        fields.add(QStringLiteral("BEOSZT"), str("5"), FieldType::Text);
        fields.add(QStringLiteral("FIZET"), str("y"), FieldType::Text);
    }
    // Searches by object name at any depth and gives null for a name that is not on the form.
    QWidget *control(const QString &name) { return dialog.findChild<QWidget *>(name); }
};

// Asks isHidden() and not isVisible(), because many cases never show the dialog and none of its
// children is visible then. Hidden is tested first, so a control both hidden and disabled counts
// as hidden.
QString stateOf(QWidget *w)
{
    if (w->isHidden())
        return QStringLiteral("hidden");
    return w->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
}

// Stricter than comparing two variants directly, which may convert between types: the number 7 and
// the text "7" differ here. Two nulls are equal, but a null and an empty string are not.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || (a.metaType() == b.metaType() && a == b);
}
}

// The database, the login and the dictionary are declared in the order they build on each other.
// Members are destroyed in reverse order, so the dictionary goes before the connection it reads
// through.
class TestBinding : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<AdoHarness> m_h;
    std::unique_ptr<CKodSzotar> m_dict;
    MessageRecorder *m_msgs = nullptr;

    QStringList entries(QComboBox *c)
    {
        QStringList s;
        for (int i = 0; i < c->count(); ++i)
            s << c->itemText(i);
        return s;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDb>(DbConnection::Engine::Sqlite, false);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        TestDb &t = *m_db;
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, NEV) VALUES (901, 'Alfa Kft.'), (902, 'Béta Bt.')")));
        // Customer 901 has two products and 902 has three, so position 1 means 12 in one list and
        // 22 in the other. comboValueAfterSharedListChanged needs this difference.
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV) VALUES (11, 901, 'Kapu'), (12, 901, 'Korlát'),"
                                          " (21, 902, 'Polc'), (22, 902, 'Állvány'), (23, 902, 'Rács')")));
        QVERIFY(t.addQuery(QStringLiteral("tst_TermUgyf"), {{"UGYFID", 3}},
                           QStringLiteral("SELECT TERMID, NEV FROM TERMEK WHERE UGYFID = :UGYFID ORDER BY TERMID")));
        QVERIFY(t.addQuery(QStringLiteral("tst_Kodok"), {{"KODTIP", 8}},
                           QStringLiteral("SELECT KODERT, KODENEV FROM KODSZOT WHERE KODTIP = :KODTIP ORDER BY KODERT")));
        m_h = std::make_unique<AdoHarness>(t.ini());
        QCOMPARE(m_h->logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
        m_dict = std::make_unique<CKodSzotar>(*m_h->ado);
        // Registers a plain pointer; m_dict stays the owner, so the registration has to be taken
        // back before it is destroyed.
        SetKodSzotar(m_dict.get());

        addLabel("NEV", "Név");
        addLabel("DB", "Darab");
        addLabel("MENNY", "Mennyiség");
        addLabel("AR", "Egységár");
        addLabel("DATUM", "Dátum");
        addLabel("FIZET", "Fizetve");
        // Becomes the text of lblHeader, to which the modes of ScreenMode add their own word.
        addLabel("FRMTESZT", "Teszt adatlap");
        addLabel("UJELEM", "Új");
        SetLabelLookup([](const QString &key) -> const CFVisSection * {
            auto it = g_labels.constFind(key.toUpper());
            return it == g_labels.constEnd() ? nullptr : &it.value();
        });
    }
    // Runs before the members are destroyed, so neither the lookup nor the dictionary pointer
    // stays registered beyond its target.
    void cleanupTestCase()
    {
        SetLabelLookup({});
        SetKodSzotar(nullptr);
    }
    // Needed per row because cases change the shared sections: comboValueAfterSharedListChanged
    // leaves TERMUGYF narrowed to customer 902, while the others expect the two products of 901.
    void init()
    {
        m_msgs = new MessageRecorder;
        // Fresh sections for every case: the positions 03 (kept on first use),
        // the same list loaded at once, and the first customer's products.
        for (const char *s : {"TIPUSOK", "BEOSZTASOK", "TERMUGYF"})
            m_dict->Remove(QString::fromLatin1(s));
        m_dict->Load(QStringLiteral("tst_Kodok"), {QStringLiteral("KODTIP"), 8, QStringLiteral("03")},
                     QStringLiteral("TIPUSOK"), QStringLiteral("Beosztások"), 4);
        m_dict->Load(QStringLiteral("tst_Kodok"), {QStringLiteral("KODTIP"), 8, QStringLiteral("03")},
                     QStringLiteral("BEOSZTASOK"), QStringLiteral("Beosztások"), 1);
        m_dict->Load(QStringLiteral("tst_TermUgyf"), {QStringLiteral("UGYFID"), 3, 901}, QStringLiteral("TERMUGYF"),
                     QStringLiteral("Ügyfélhez kapcsolódó termékek"), 4);
    }
    void cleanup() { delete m_msgs; }

    void fillShowsValuesAndReadsThemBack()
    {
        Form f;
        QVERIFY(ScreenFill(f.fields, &f.dialog));
        QCOMPARE(f.ui.txtNEV->text(), QStringLiteral("Kiss Anna"));
        QCOMPARE(f.ui.txtDB->text(), QStringLiteral("12"));
        QCOMPARE(f.ui.txtMENNY->text(), QStringLiteral("1500"));
        // Shown with a decimal comma and without a separator for the thousands.
        QCOMPARE(f.ui.txtAR->text(), QStringLiteral("1234,5"));
        QCOMPARE(f.ui.txtDATUM->text(), QStringLiteral("2024.09.02"));
        QCOMPARE(f.ui.txtMEGJ->toPlainText(), QStringLiteral("első\nmásodik"));
        QCOMPARE(f.ui.cmbTIPUS->currentText(), QStringLiteral("Előkészítő"));
        // The field holds the number 12 while the code values are texts, so the match has to work
        // across the two types.
        QCOMPARE(f.ui.cmbTERMID->currentText(), QStringLiteral("Korlát"));
        QCOMPARE(f.ui.lstBEOSZT->currentItem()->text(), QStringLiteral("Raktáros"));
        QCOMPARE(f.ui.chkFIZET->checkState(), Qt::Checked);
        // Labels: captions with a colon, the header plain, text boxes learn the field's name.
        QCOMPARE(f.ui.cimNEV->text(), QStringLiteral("Név:"));
        QCOMPARE(f.ui.cimDATUM->text(), QStringLiteral("Dátum:"));
        QCOMPARE(f.ui.lblHeader->text(), QStringLiteral("Teszt adatlap"));
        QCOMPARE(f.ui.insTERMID->text(), QStringLiteral("Új"));
        // This name is what the error messages quote, as in 'Egységár' mezőnél.
        QCOMPARE(ControlTag(f.ui.txtAR), QStringLiteral("Egységár"));

        CFieldList back = f.fields;
        // Overwrites each value of the copy, so a field that ScreenRead leaves out shows up by
        // still holding this text.
        for (CField &x : back)
            x.Value = str("régi");
        QVERIFY(ScreenRead(back, &f.dialog));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        // These six must return with the same type as well as the same value; the coded fields
        // below are compared only as text.
        for (const char *name : {"NEV", "DB", "MENNY", "AR", "DATUM", "MEGJ"}) {
            const QString n = QString::fromLatin1(name);
            QVERIFY2(sameValue(back.value(n), f.fields.value(n)), qPrintable(n + QStringLiteral(": ") + back.value(n).toString()));
        }
        // Combos give the code value as text, check boxes y/n; the list box is not read.
        QCOMPARE(back.value(QStringLiteral("TIPUS")).toString(), QStringLiteral("2"));
        QCOMPARE(back.value(QStringLiteral("TERMID")).toString(), QStringLiteral("12"));
        QCOMPARE(back.value(QStringLiteral("FIZET")).toString(), QStringLiteral("y"));
        QCOMPARE(back.value(QStringLiteral("BEOSZT")).toString(), QStringLiteral("régi"));
    }

    // A null must leave the box empty, whatever the field's type, and not show as 0 or as some
    // default date.
    void nullShowsEmpty_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("text") << "NEV";
        QTest::newRow("16-bit") << "DB";
        QTest::newRow("double") << "AR";
        QTest::newRow("date") << "DATUM";
    }
    void nullShowsEmpty()
    {
        QFETCH(QString, field);
        Form f;
        f.fields.find(field)->Value = QVariant();
        ScreenFill(f.fields, &f.dialog);
        QCOMPARE(qobject_cast<QLineEdit *>(f.control(QStringLiteral("txt") + field))->text(), QString());
    }

    // A second fill (the screen opened again) keeps the field's human name in the tag.
    void secondFillKeepsHumanName()
    {
        Form f;
        ScreenFill(f.fields, &f.dialog);
        // Meets a tag that the first fill has already changed to the human name, and must not take
        // that for a key with no label.
        ScreenFill(f.fields, &f.dialog);
        QCOMPARE(ControlTag(f.ui.txtAR), QStringLiteral("Egységár"));
    }

    // Numbers are taken only in their plain form, so "12,50", "05", " 5" and "+5" are refused
    // although their value is clear. An empty box or a lone dash gives null for a number but an
    // empty string for a date. In a text box the dash is ordinary text, and only an empty box
    // gives null.
    void readValidation_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // "" when accepted
        QTest::addColumn<QVariant>("value");    // the stored value when accepted
        const QString szam = QStringLiteral("Hibás szám adatbevitel : '%1' mezőnél!");
        const QString datum = QStringLiteral("Hibás dátum adatbevitel : 'Dátum' mezőnél!");
        const QString ar = szam.arg(QStringLiteral("Egységár"));
        const QString menny = szam.arg(QStringLiteral("Mennyiség"));
        const QString db = szam.arg(QStringLiteral("Darab"));

        QTest::newRow("double with comma") << "txtAR" << "12,5" << "" << QVariant(12.5);
        QTest::newRow("negative double") << "txtAR" << "-0,25" << "" << QVariant(-0.25);
        QTest::newRow("double trailing zero") << "txtAR" << "12,50" << ar << QVariant();
        QTest::newRow("double with point") << "txtAR" << "12.5" << ar << QVariant();
        QTest::newRow("text in a double") << "txtAR" << "sok" << ar << QVariant();
        QTest::newRow("double dash alone") << "txtAR" << "-" << "" << QVariant();
        QTest::newRow("double empty") << "txtAR" << "" << "" << QVariant();
        QTest::newRow("integer") << "txtMENNY" << "-7" << "" << QVariant(-7);
        QTest::newRow("integer leading space") << "txtMENNY" << " 5" << menny << QVariant();
        QTest::newRow("integer leading zero") << "txtMENNY" << "05" << menny << QVariant();
        QTest::newRow("integer plus sign") << "txtMENNY" << "+5" << menny << QVariant();
        QTest::newRow("integer with decimals") << "txtMENNY" << "5,5" << menny << QVariant();
        // Above the 32-bit limit of 2147483647, so it must be refused and not wrapped round to
        // another number.
        QTest::newRow("integer over 32 bits") << "txtMENNY" << "3000000000" << menny << QVariant();
        QTest::newRow("text in an integer") << "txtMENNY" << "öt" << menny << QVariant();
        QTest::newRow("integer dash alone") << "txtMENNY" << "-" << "" << QVariant();
        // Both ends of the 16-bit range are accepted, and -32769 is the first value refused below
        // it. The accepted values are still expected as int variants.
        QTest::newRow("16-bit top") << "txtDB" << "32767" << "" << QVariant(32767);
        QTest::newRow("16-bit bottom") << "txtDB" << "-32768" << "" << QVariant(-32768);
        QTest::newRow("16-bit 70000") << "txtDB" << "70000" << db << QVariant();
        QTest::newRow("16-bit below") << "txtDB" << "-32769" << db << QVariant();
        // Four ways to write the same day, all giving the same QDate: a final dot, spaces after
        // the dots and dashes make no difference.
        QTest::newRow("date") << "txtDATUM" << "2026.02.28" << "" << QVariant(QDate(2026, 2, 28));
        QTest::newRow("date with dot") << "txtDATUM" << "2026.02.28." << "" << QVariant(QDate(2026, 2, 28));
        QTest::newRow("date spaced") << "txtDATUM" << "2026. 02. 28." << "" << QVariant(QDate(2026, 2, 28));
        QTest::newRow("date ISO") << "txtDATUM" << "2026-02-28" << "" << QVariant(QDate(2026, 2, 28));
        // The shape is right but the day does not exist, as February 2026 has 28 days. It must not
        // roll over into March.
        QTest::newRow("impossible date") << "txtDATUM" << "2026.02.30" << datum << QVariant();
        QTest::newRow("text in a date") << "txtDATUM" << "holnap" << datum << QVariant();
        QTest::newRow("date dash alone") << "txtDATUM" << "-" << "" << str("");
        QTest::newRow("date empty") << "txtDATUM" << "" << "" << str("");
        QTest::newRow("text empty is null") << "txtNEV" << "" << "" << QVariant();
        // Spaces are not trimmed, so this box does not count as empty.
        QTest::newRow("text of spaces kept") << "txtNEV" << "  " << "" << str("  ");
        QTest::newRow("text dash kept") << "txtNEV" << "-" << "" << str("-");
        QTest::newRow("multi-line text") << "txtMEGJ" << "a\nb" << "" << str("a\nb");
    }
    // Each row changes one control after a full fill. An accepted row needs the exact value and no
    // message; a refused row needs one message, the focus on the control and the field as it was
    // before.
    void readValidation()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QVariant, value);
        Form f;
        ScreenFill(f.fields, &f.dialog);
        f.dialog.show();
        // The focus check at the end can only hold in an active window, so the read waits for
        // that.
        QVERIFY(QTest::qWaitForWindowActive(&f.dialog));
        QWidget *w = f.control(control);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(text);
        else
            qobject_cast<QPlainTextEdit *>(w)->setPlainText(text);
        // Cuts the prefix off: "txtAR" gives the field "AR".
        const QString field = control.mid(3);
        const QVariant before = f.fields.value(field);

        const bool ok = ScreenRead(f.fields, &f.dialog);
        if (message.isEmpty()) {
            QVERIFY2(ok && m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
            QVERIFY2(sameValue(f.fields.value(field), value), qPrintable(f.fields.value(field).toString()));
        } else {
            QVERIFY(!ok);
            QCOMPARE(m_msgs->boxes.size(), 1);
            QCOMPARE(m_msgs->boxes[0].text, message);
            QCOMPARE(m_msgs->boxes[0].title, kTitle);
            QCOMPARE(m_msgs->boxes[0].icon, Msg::Exclamation);
            QCOMPARE(m_msgs->boxes[0].buttons, Msg::OkOnly);
            QVERIFY(w->hasFocus());
            QVERIFY(sameValue(f.fields.value(field), before));
        }
    }

    // Controls before the bad one are read, the bad one and all after it keep their values.
    void readStopsAtFirstBadControl()
    {
        Form f;
        ScreenFill(f.fields, &f.dialog);
        f.ui.txtNEV->setText(QStringLiteral("Nagy Béla"));
        f.ui.txtDB->setText(QStringLiteral("7"));
        f.ui.txtMENNY->setText(QStringLiteral("05"));
        // Would be refused as well, since "1,50" has a trailing zero. One box in all therefore
        // proves that reading stopped at MENNY.
        f.ui.txtAR->setText(QStringLiteral("1,50"));
        f.ui.txtDATUM->setText(QStringLiteral("2025.01.31"));
        // Would read as "n", so the "y" expected at the end shows that the check box was not
        // reached.
        f.ui.chkFIZET->setCheckState(Qt::Unchecked);
        QVERIFY(!ScreenRead(f.fields, &f.dialog));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Hibás szám adatbevitel : 'Mennyiség' mezőnél!"));
        // Nothing is rolled back: NEV and DB hold the new input although ScreenRead returned
        // false. After a failed read the fields are a mix of new and old values.
        QCOMPARE(f.fields.value(QStringLiteral("NEV")).toString(), QStringLiteral("Nagy Béla"));
        QCOMPARE(f.fields.value(QStringLiteral("DB")), QVariant(7));
        QCOMPARE(f.fields.value(QStringLiteral("MENNY")), QVariant(1500));
        QCOMPARE(f.fields.value(QStringLiteral("AR")), QVariant(1234.5));
        QCOMPARE(f.fields.value(QStringLiteral("DATUM")), QVariant(QDate(2024, 9, 2)));
        QCOMPARE(f.fields.value(QStringLiteral("FIZET")).toString(), QStringLiteral("y"));
    }

    // Only a lower-case "y" ticks the box; "Y", "n" and null leave it empty. On the way back only
    // a full tick gives "y", so the grayed state reads as "n" and a null field never stays null.
    void checkBox_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("shown");  // Qt::CheckState after the fill
        QTest::addColumn<int>("set");    // state the user leaves it in
        QTest::addColumn<QString>("read");
        QTest::newRow("y ticked") << str("y") << int(Qt::Checked) << int(Qt::Checked) << "y";
        QTest::newRow("Y is not y") << str("Y") << int(Qt::Unchecked) << int(Qt::Unchecked) << "n";
        QTest::newRow("null") << QVariant() << int(Qt::Unchecked) << int(Qt::Checked) << "y";
        QTest::newRow("grayed reads n") << str("n") << int(Qt::Unchecked) << int(Qt::PartiallyChecked) << "n";
    }
    void checkBox()
    {
        QFETCH(QVariant, value);
        QFETCH(int, shown);
        QFETCH(int, set);
        QFETCH(QString, read);
        Form f;
        f.fields.find(QStringLiteral("FIZET"))->Value = value;
        ScreenFill(f.fields, &f.dialog);
        QCOMPARE(int(f.ui.chkFIZET->checkState()), shown);
        // The caption stands without the colon that the cim labels get.
        QCOMPARE(f.ui.chkFIZET->text(), QStringLiteral("Fizetve"));
        f.ui.chkFIZET->setCheckState(Qt::CheckState(set));
        QVERIFY(ScreenRead(f.fields, &f.dialog));
        QCOMPARE(f.fields.value(QStringLiteral("FIZET")).toString(), read);
    }

    // Field right -> control state; the check box goes by the field right itself,
    // the others by the effective right (bit 2 editable, else 1 read only, else hidden).
    void rights_data()
    {
        QTest::addColumn<int>("permis");
        QTest::addColumn<QString>("bound");  // cim, txt, cmb, ins, upd, spc
        QTest::addColumn<QString>("check");
        QTest::newRow("15 all") << 15 << "enabled" << "enabled";
        QTest::newRow("2 modify") << 2 << "enabled" << "enabled";
        QTest::newRow("3 read and modify") << 3 << "enabled" << "enabled";
        QTest::newRow("1 read only") << 1 << "disabled" << "disabled";
        // The row where the two rules part: 5 is 4 + 1, so the check box is shown disabled, while
        // the other controls are hidden.
        QTest::newRow("5 read and insert") << 5 << "hidden" << "disabled";
        QTest::newRow("4 insert only") << 4 << "hidden" << "hidden";
        QTest::newRow("0 none") << 0 << "hidden" << "hidden";
    }
    void rights()
    {
        QFETCH(int, permis);
        QFETCH(QString, bound);
        QFETCH(QString, check);
        Form f;
        // Designed disabled: the fill has to enable them.
        for (QWidget *w : {static_cast<QWidget *>(f.ui.txtNEV), static_cast<QWidget *>(f.ui.spcTERMID)})
            w->setEnabled(false);
        // All fields get the same right, so one expected state serves for controls of different
        // fields.
        for (CField &x : f.fields)
            x.Permis = quint8(permis);
        ScreenFill(f.fields, &f.dialog);
        // Four of these belong to TERMID: the right of one field governs the combo and the ins,
        // upd and spc controls beside it.
        for (const char *name : {"cimNEV", "txtNEV", "cmbTERMID", "insTERMID", "updTERMID", "spcTERMID", "lstBEOSZT"})
            QVERIFY2(stateOf(f.control(QLatin1String(name))) == bound,
                     qPrintable(QLatin1String(name) + QStringLiteral(" is ") + stateOf(f.control(QLatin1String(name)))));
        QCOMPARE(stateOf(f.ui.chkFIZET), check);
        // For a hidden box the read-only flag does not matter, so it is compared only where the
        // box can be seen.
        if (bound != QLatin1String("hidden"))
            QCOMPARE(f.ui.txtNEV->isReadOnly(), bound == QLatin1String("disabled"));
        // A field that is not shown fills no entries.
        QCOMPARE(f.ui.cmbTIPUS->count() == 0, permis == 0);
    }

    // A read-only field turned editable again unlocks the text box.
    void refillUnlocks()
    {
        Form f;
        f.fields.find(QStringLiteral("NEV"))->Permis = 1;
        ScreenFill(f.fields, &f.dialog);
        QVERIFY(f.ui.txtNEV->isReadOnly());
        f.fields.find(QStringLiteral("NEV"))->Permis = 2;
        // Has to take back both things the first fill did, the read-only flag and the disabled
        // state.
        ScreenFill(f.fields, &f.dialog);
        QVERIFY(!f.ui.txtNEV->isReadOnly());
        QVERIFY(f.ui.txtNEV->isEnabled());
    }

    // For an existing record bit 2 alone decides: 13 is 8 + 4 + 1 and lacks it, so only Exit is
    // offered, while 2 by itself gives OK and Cancel. For a new record that bit is not asked for,
    // so right 1 still gets OK.
    void screenMode_data()
    {
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("okShown");  // OK and Cancel; Exit is the opposite
        QTest::newRow("insert") << 15 << false << "Teszt adatlap felvitel" << true;
        QTest::newRow("insert without modify right") << 1 << false << "Teszt adatlap felvitel" << true;
        QTest::newRow("modify") << 15 << true << "Teszt adatlap módosítás" << true;
        QTest::newRow("modify bit alone") << 2 << true << "Teszt adatlap módosítás" << true;
        QTest::newRow("view") << 13 << true << "Teszt adatlap jellemzők" << false;
    }
    void screenMode()
    {
        QFETCH(int, rights);
        QFETCH(bool, update);
        QFETCH(QString, header);
        QFETCH(bool, okShown);
        Form f;
        ScreenFill(f.fields, &f.dialog);
        ScreenMode(&f.dialog, quint8(rights), update);
        QCOMPARE(f.ui.lblHeader->text(), header);
        QCOMPARE(!f.ui.cmdOK->isHidden(), okShown);
        QCOMPARE(!f.ui.cmdCancel->isHidden(), okShown);
        QCOMPARE(f.ui.cmdExit->isHidden(), okShown);
    }

    // ScreenClear gets only the dialog, so the fields keep their values until the ScreenRead at
    // the end.
    void screenClear()
    {
        Form f;
        ScreenFill(f.fields, &f.dialog);
        // Given a text first, because the check below would pass on a control that was empty
        // anyway.
        f.ui.spcTERMID->setText(QStringLiteral("kép"));
        QVERIFY(ScreenClear(&f.dialog));
        for (QLineEdit *e : {f.ui.txtNEV, f.ui.txtAR, f.ui.txtDATUM})
            QCOMPARE(e->text(), QString());
        QCOMPARE(f.ui.txtMEGJ->toPlainText(), QString());
        // No entry at all, not the first one: a selected entry would be read back as if the user
        // had chosen it.
        QCOMPARE(f.ui.cmbTIPUS->currentIndex(), -1);
        QCOMPARE(f.ui.cmbTERMID->currentText(), QString());
        QCOMPARE(f.ui.spcTERMID->text(), QString());
        QCOMPARE(f.ui.chkFIZET->checkState(), Qt::Unchecked);
        // Not touched: captions and the list box.
        QCOMPARE(f.ui.cimNEV->text(), QStringLiteral("Név:"));
        QVERIFY(f.ui.lstBEOSZT->currentItem());
        // Read back after clearing: the combo keeps its field, the rest empties.
        QVERIFY(ScreenRead(f.fields, &f.dialog));
        QVERIFY(!f.fields.value(QStringLiteral("NEV")).isValid());
        QCOMPARE(f.fields.value(QStringLiteral("TIPUS")).toString(), QStringLiteral("2"));
        QCOMPARE(f.fields.value(QStringLiteral("FIZET")).toString(), QStringLiteral("n"));
    }

    // The count tells whether the section was found, the selection whether the value matched. A
    // value that matches nothing still leaves all six entries on offer. Case does not matter in
    // the tag, but code values compare exactly, so " 4" does not find "4".
    void comboFill_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("selected");  // "" = no selection
        QTest::newRow("value in list") << "TIPUSOK" << str("4") << 6 << "Csomagoló";
        QTest::newRow("value not in list") << "TIPUSOK" << str("9") << 6 << "";
        QTest::newRow("empty value") << "TIPUSOK" << str("") << 6 << "";
        QTest::newRow("null value") << "TIPUSOK" << QVariant() << 6 << "";
        QTest::newRow("values compare exactly") << "TIPUSOK" << str(" 4") << 6 << "";
        QTest::newRow("tag in other case") << "tipusOK" << str("1") << 6 << "Festő";
        QTest::newRow("list loaded when defined") << "BEOSZTASOK" << str("6") << 6 << "Művezető";
        QTest::newRow("number value") << "TERMUGYF" << QVariant(11) << 2 << "Kapu";
        // A missing section or an empty tag gives an empty list and no message.
        QTest::newRow("no such section") << "NINCS" << str("1") << 0 << "";
        QTest::newRow("no tag") << "" << str("1") << 0 << "";
    }
    void comboFill()
    {
        QFETCH(QString, tag);
        QFETCH(QVariant, value);
        QFETCH(int, count);
        QFETCH(QString, selected);
        CField field;
        field.Value = value;
        field.Permis = 2;
        Form f;
        QComboBox *c = f.ui.cmbTIPUS;
        // A leftover from an earlier list. It has to go even when there is nothing to load, which
        // is why the rows without a section expect a count of 0.
        c->addItem(QStringLiteral("régi"));
        SetControlTag(c, tag);
        ComboFill(c, field);
        QCOMPARE(c->count(), count);
        // The text counts only with a valid index, so an empty result means that nothing is
        // selected.
        QCOMPARE(c->currentIndex() >= 0 ? c->currentText() : QString(), selected);
        QListWidget *l = f.ui.lstBEOSZT;
        SetControlTag(l, tag);
        ComboFill(l, field);
        QCOMPARE(l->count(), count);
        QCOMPARE(l->currentItem() ? l->currentItem()->text() : QString(), selected);
        // A list box keeps its current item and its selection apart, so both are checked to agree.
        QVERIFY(l->selectedItems().isEmpty() == selected.isEmpty());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // The two ways of reading differ when the text matches no entry: for "Ajtó" ComboValue gives
    // an empty string, while ScreenRead leaves TERMID at 12. Typing "Kapu" in full counts as
    // choosing it and gives 11. A hidden combo gives an empty string, and ScreenRead empties the
    // field too.
    void comboValue_data()
    {
        QTest::addColumn<QString>("action");  // what the user did after the fill
        QTest::addColumn<QString>("field");   // TERMID after ScreenRead ("-" = null)
        QTest::addColumn<QString>("result");  // ComboValue without fields
        QTest::newRow("kept") << "none" << "12" << "12";
        QTest::newRow("chose another") << "choose Kapu" << "11" << "11";
        QTest::newRow("typed text matching no entry") << "type Ajtó" << "12" << "";
        QTest::newRow("typed an entry's text") << "type Kapu" << "11" << "11";
        QTest::newRow("emptied the text") << "type " << "12" << "";
        QTest::newRow("combo hidden") << "hide" << "" << "";
    }
    void comboValue()
    {
        QFETCH(QString, action);
        QFETCH(QString, field);
        QFETCH(QString, result);
        Form f;
        ScreenFill(f.fields, &f.dialog);
        QComboBox *c = f.ui.cmbTERMID;
        QCOMPARE(c->currentText(), QStringLiteral("Korlát"));
        // The action is a verb with its argument: mid(7) cuts off "choose " and mid(5) "type ", so
        // "type " alone sets an empty text. Typing does not move the current index, which still
        // stands on Korlát; going by the index alone would give 12 in the typed rows.
        if (action.startsWith(QLatin1String("choose ")))
            c->setCurrentIndex(c->findText(action.mid(7)));
        else if (action.startsWith(QLatin1String("type ")))
            c->setEditText(action.mid(5));
        else if (action == QLatin1String("hide"))
            c->hide();
        QCOMPARE(ComboValue(nullptr, c), result);
        // With a field list the returned text is empty in each of these rows, so a caller that
        // wants the code as the result passes nullptr.
        QCOMPARE(ComboValue(&f.fields, c), QString());
        QVERIFY(ScreenRead(f.fields, &f.dialog));
        QCOMPARE(f.fields.value(QStringLiteral("TERMID")).toString(), field);
    }

    // Another screen narrows the shared product list to another customer while
    // this combo still offers the first one's products: the value read back is
    // the product the user sees, not whatever now stands at its position.
    void comboValueAfterSharedListChanged()
    {
        Form f;
        ScreenFill(f.fields, &f.dialog);
        QComboBox *c = f.ui.cmbTERMID;
        QCOMPARE(entries(c), QStringList({QStringLiteral("Kapu"), QStringLiteral("Korlát")}));
        QCOMPARE(c->currentIndex(), 1);

        // Position 1 of the section now holds 22, while the combo still shows Korlát at index 1.
        // Looking the index up in the section would return 22 in place of 12.
        QVERIFY(m_dict->Refresh(QStringLiteral("TERMUGYF"), {QStringLiteral("UGYFID"), 902}));
        const CKodSection *s = m_dict->Section(QStringLiteral("TERMUGYF"));
        QCOMPARE(s->KodList.size(), 3);
        QCOMPARE(s->KodList[1].Ertek, QStringLiteral("22"));

        // Emptied so that the 12 read back can come only from the combo and not from the value the
        // form started with.
        f.fields.find(QStringLiteral("TERMID"))->Value = QVariant();
        QCOMPARE(ComboValue(nullptr, c), QStringLiteral("12"));
        QVERIFY(ScreenRead(f.fields, &f.dialog));
        QCOMPARE(f.fields.value(QStringLiteral("TERMID")).toString(), QStringLiteral("12"));

        // A refill offers the new list.
        ComboFill(c, *f.fields.find(QStringLiteral("TERMID")));
        QCOMPARE(entries(c), QStringList({QStringLiteral("Polc"), QStringLiteral("Állvány"), QStringLiteral("Rács")}));
        // Product 12 is not among those of customer 902, so the refill has nothing to select.
        QCOMPARE(c->currentIndex(), -1);
    }

    // The list data's bound control: refilled from its section, nothing selected.
    void boundComboRefill()
    {
        Form f;
        ScreenFill(f.fields, &f.dialog);
        CBoundCombo bound(f.ui.cmbTERMID);
        QCOMPARE(bound.Tag(), QStringLiteral("TERMUGYF"));
        // Disabled first to show that Refill also enables the combo again.
        f.ui.cmbTERMID->setEnabled(false);
        bound.Refill();
        QCOMPARE(f.ui.cmbTERMID->count(), 2);
        // The fill had chosen Korlát; Refill is given no field, so that choice is not restored.
        QCOMPARE(f.ui.cmbTERMID->currentIndex(), -1);
        QVERIFY(f.ui.cmbTERMID->isEnabled());
        // Qt takes a deleted child off its parent, so the dialog will not delete it again, but
        // ui.cmbTERMID must not be used from here on. The bound object has to notice the loss by
        // itself: Refill does nothing and Tag gives an empty string.
        delete f.ui.cmbTERMID;
        bound.Refill();  // the combo is gone: nothing to do
        QCOMPARE(bound.Tag(), QString());
    }
};

QTEST_MAIN(TestBinding)
#include "tst_binding.moc"
