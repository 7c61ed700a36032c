#pragma once

// How long the program's timers wait, in milliseconds. The program uses the
// real values; a test may shorten them, before it makes the windows, so that
// it runs the same code paths without waiting on the clock.
struct ZOR_durations
{
    int poll_after_host_ms = 1000;      // the first poll after the web host is set
    int request_deadline_ms = 10000;    // a request's whole life, start to end of reply
    int poll_after_failure_ms = 60000;  // polling resumes this long after a failed request
    int reply_message_ms = 3000;        // a reply's text stays in the status bar
    int status_tick_ms = 1000;          // the status fields are renewed
    int plan_tick_ms = 60000;           // the visibility window's minute tick
    int reading_bar_ms = 300;           // a list file's reading shows its progress bar
    int reading_bar_linger_ms = 1000;   // the bar stays after the reading's end, Cancel disabled
    int reading_slice_ms = 15;          // the window's thread works on a reading at a time
    int view_tick_ms = 500;             // a moving telescope's marker is moved on between polls
    int log_retry_ms = 5000;            // the night log tries again what the disk could not take
};

const ZOR_durations &durations();
// Tests only: the durations from now on (ZOR_durations() sets the real ones back).
void set_durations(const ZOR_durations &shortened);
