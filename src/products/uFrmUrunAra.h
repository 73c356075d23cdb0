#pragma once

#include <QWidget>

// Product search view.
class TfrmUrunAra : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmUrunAra(QWidget *parent = nullptr);
};
