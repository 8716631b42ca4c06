#pragma once

#include "data/sql.h"

// The loaders read with bound values. A missing row leaves the defaults (false, 0, empty) and
// is not an error; a failing statement returns the provider's text and changes nothing.
ResultadoSQL CarregaConfigLocal();
ResultadoSQL CarregaConfigGlobal();
// Also emits Avisos()->configPessoalCarregada() after a successful load.
ResultadoSQL CarregaConfigPessoal();
