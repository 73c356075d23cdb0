#include "nyTsUser.h"

TnyPersonel::TnyPersonel(QObject *parent)
    : QObject(parent), m_versiyon(QStringLiteral("1.0.0.1")), m_yil(QStringLiteral("2014")),
      m_telifHakki(QStringLiteral("Teknik Servis kullanıcı giriş bileşeni"))
{
}
