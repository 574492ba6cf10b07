#pragma once
// Reserved for another phone platform's tracking-authorisation prompt, which this game does not
// use: an empty singleton that nothing creates or calls.
#include "core/singletons/vexa_singleton.h"

class VexaIos14 : public VexaSingleton<VexaIos14> {};
