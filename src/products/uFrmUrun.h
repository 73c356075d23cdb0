#pragma once

#include <QWidget>

// Product registration view.
class TfrmUrunKayit : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmUrunKayit(QWidget *parent = nullptr);
};
