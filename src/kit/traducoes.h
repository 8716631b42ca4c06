#pragma once

// Qt's own Portuguese (Brazil) texts for its stock dialogs, text-box menus and print dialogs,
// and pt_BR as the default locale. Returns false when the translation files are missing
// (Debian qt6-translations-l10n): the dialogs then stay in English.
bool CarregaTraducoesQt();
