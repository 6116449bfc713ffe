#pragma once
// State of the directory panes, the directory table and the directory comparison.
struct DirState {};
