"""The demo's accounts, known to both test servers and to the demo (tools/demo): ./run.sh fills the
first in for the newcomer, ./run.sh --second the second. The password is printed in the README and
stored where anyone may read it: it is no secret, and says so."""

DEMO_PASSWORD = 'not-a-secret'  # at most 15 characters, as the log-on window takes

# account, user id, the name other players see
DEMO_ACCOUNTS = [
    dict(account='demo', user_id=20101, name='demo'),
    dict(account='demo2', user_id=20102, name='demo2'),
]
