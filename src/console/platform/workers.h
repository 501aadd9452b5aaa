// Long jobs made of independent parts (a batch of records to read, the
// blocks of a long report) spread over the machine's cores. The calling
// thread takes parts too; runParts returns when every part is done and
// then passes on the first exception a part threw. Parts must not touch the
// screen, the keyboard or the printer: only their own data.
#pragma once
#include <exception>
#include <functional>
#include <thread>

// Threads a job may use, the caller's included: the cores, at most 8.
int workerThreads();
// Runs work(0) .. work(parts - 1), in any order and at the same time.
void runParts(int parts, const std::function<void(int part)>& work);

// A job run on a helper thread while the caller goes on (it may use
// runParts itself). finish() waits for it and passes on what it threw; the
// destructor waits too. With no thread to be had it runs at once.
class BackgroundJob {
  public:
    explicit BackgroundJob(std::function<void()> job);
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;
    void finish();

  private:
    std::function<void()> job_;
    std::exception_ptr failure_;
    std::thread thread_;
};
