#pragma once

#include <functional>

class DataSet;

// Leaving a screen while its record is being edited: the main window's save question
// ("Kaydet" / "Kaydetmeden Çık" / "İptal"), as the firm card, the staff form, the vehicle
// pages and the main window ask it. An edit with nothing typed into it is given up without
// asking. Returns whether the screen may close; "Kaydet" runs `kaydet` (the screen's own
// save, with its check and its messages) and keeps the screen open: the user closes again.
bool GetKayitDegisikligiOnayi(DataSet &kayit, const std::function<void()> &kaydet);
