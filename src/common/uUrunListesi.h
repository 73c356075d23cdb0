#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class ButtonEdit;
class DataGrid;
class DataSet;
class LookupComboBox;
class QWidget;

// The in-stock products list as the product search and the installed-systems view show
// it: the same columns, names in place of the group, brand, model and supplier keys,
// "Aktif"/"Pasif", the currency's name, the flags (equivalent, maintenance fee, guarantee)
// as checks, the codes, purchase date and guarantee. The group names come from `gruplar`
// (with or without sub-groups, as the screen lists them); the sub-group's from every group.
void StoktakiUrunSutunlariniKur(DataGrid *grid, DataSet *gruplar);

// "Aktif" for 1, "Pasif" for anything else, null included.
QString UrunAktifMetni(const QVariant &value);
// "TL", "USD" or "EUR" for 1 to 3 (also written as text); other values as they are.
QString ParaBirimiMetni(const QVariant &value);

// The name box and the group box above an in-stock products list. The list is one data set
// shared by the product search and the installed-systems view: each view keeps its own choice
// and puts it on the list whenever the view is shown, so one never shows the other's narrowing.
// A top group finds its products; a sub-group those stored under it and older ones holding it
// as their group. The name is searched for literally, in any letter case.
class StoktakiUrunSecimi : public QObject
{
public:
    StoktakiUrunSecimi(QWidget *gorunum, ButtonEdit *ad, LookupComboBox *grup);

    // The group chosen in the group box ("closeUp").
    void grupSecildi();
    // "Sil" (0) shows every product again; "Ara" (1) searches for the typed name.
    void adDugmesi(int dugme);
    // Puts this view's choice on the shared list.
    void uygula();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_gorunum;
    ButtonEdit *m_ad;
    LookupComboBox *m_grup;
    QString m_grupFiltresi;
    QString m_adFiltresi;
};
