// The short one-line notice shown for refusals.
#pragma once

#include "shell/singleton.h"

class NoticeUI : public SingletonCore<NoticeUI> {};
