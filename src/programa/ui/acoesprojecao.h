#pragma once

// The full screen of the Bible views and reading windows, and the ribbon's "Data Show".
void RegistraAcoesProjecao();
