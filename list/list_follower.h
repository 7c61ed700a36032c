#pragma once

// The view that shows the list's targets and follows its changes (the sky
// view): the list window tells it through these calls, and needs to know no
// more of it, so the two windows do not include each other.
class ZOR_list_follower
{
public:
    virtual ~ZOR_list_follower() = default;

    // The line the observer chose in the list, -1 for none.
    virtual void select_row(int row) = 0;
    // Lines were added, removed or read.
    virtual void list_changed() = 0;
};
