#pragma once
#include <QList>
#include <QString>

class CRecordDef;

// Definition of a query screen's list: its filter parameters and key fields
// with their types, and the rights object that decides whether it opens.
// Each name list ends with one "" behind its last name; one cursor per list is
// the append position while building and the read position afterwards, so a
// reader starts with RecordMsg(), which rewinds both.
class CListDef
{
public:
    CListDef();

    CRecordDef *RecordDef = nullptr;  // main record of the list; kept for the creator
    QString PermisSourceName;

    // Building.
    void AddParam(const QString &name);  // type 8 until ParamType says otherwise
    void ParamType(quint8 type);         // type of the parameter appended last
    void AddKey(const QString &name);
    void KeyType(quint8 type);
    void RecordMsg(const QString &msg) { m_recordMsg = msg; }

    // Reading.
    QString RecordMsg();        // rewinds both cursors
    QString Param();            // next parameter name, "" after the last
    quint8 ParamType() const;   // type of the name Param() gave last
    QString Key();
    quint8 KeyType() const;

    int ParamCount() const { return int(m_params.names.size()) - 1; }
    int KeyCount() const { return int(m_keys.names.size()) - 1; }

private:
    struct NameList
    {
        QStringList names{QString()};
        QList<quint8> types{8};
        quint16 cursor = 0;

        void add(const QString &name);
        void setType(quint8 type);
        QString next();
        quint8 type() const;
    };
    NameList m_params;
    NameList m_keys;
    QString m_recordMsg;
};
