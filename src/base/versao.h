#pragma once

#include <QString>

// The program's version and build, as the build system declares them (project VERSION).
QString VersaoPrograma(); // "3.0"
QString BuildPrograma();  // "3.0.0.1"

// The maker's web site and support address (about box, ribbon "Suporte").
inline const QString SiteProduto = QStringLiteral("https://www.bibliatessar.com.br/");
inline const QString EmailSuporte = QStringLiteral("suporte@bibliatessar.com.br");

// The attribution the Bible text's licence (CC BY 3.0 BR) asks for, shown in the about box.
inline const QString CreditoBibliaLivre =
    QStringLiteral("Bíblia Livre, © 2017 Diego Santos, Mario Sérgio & Marco Teles, CC BY 3.0 BR");
inline const QString LicencaBibliaLivre = QStringLiteral("https://creativecommons.org/licenses/by/3.0/br/");
