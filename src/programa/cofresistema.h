#pragma once

#include "base/cofre.h"

// The desktop's keyring (Secret Service, KWallet) through QtKeychain, under the service
// "BibliaTessar". Installed by start-up with DefineCofre.
std::unique_ptr<CofreSenhas> CriaCofreSistema();
