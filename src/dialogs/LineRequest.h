#pragma once
// What the insert and delete dialog asks for.

enum class LineRequest : char { Insert = 'I', Delete = 'D' };
