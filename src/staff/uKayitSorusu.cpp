#include "uKayitSorusu.h"

#include "app/uAna.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/TaskDialog.h"

bool GetKayitDegisikligiOnayi(DataSet &kayit, const std::function<void()> &kaydet)
{
    if (!kayit.isEditing())
        return true;
    // Nothing typed: nothing to lose, and nothing left behind for a later move to post.
    if (!kayit.isModified()) {
        kayit.cancel();
        return true;
    }
    if (!frmAna)
        return true;
    switch (frmAna->tdKayit->execute()) {
    case 100:
        // Saved (or refused with its reason); the user closes again.
        kaydet();
        return false;
    case 101:
        kayit.cancel();
        return true;
    default:
        return false;
    }
}
