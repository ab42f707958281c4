# Sourced by the check scripts. start_demo_service SERVICE_PROGRAM WORK_FOLDER starts the
# demo service on free loopback ports with a fresh database in WORK_FOLDER, waits until it
# answers, sets demo_service_pid and exports the client's VARDELO_*_URL variables.
start_demo_service() {
    local program=$1 work=$2 host=127.0.0.1 service_port file_port outside_port name
    local free_port='import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
    service_port=$(python3 -c "$free_port")
    file_port=$(python3 -c "$free_port")
    outside_port=$(python3 -c "$free_port")
    "$program" --host "$host" --service-port "$service_port" --file-port "$file_port" \
        --outside-port "$outside_port" --data "$work/demo.sqlite" >"$work/service.log" 2>&1 &
    demo_service_pid=$!
    for _ in $(seq 1 300); do
        if (exec 3<>"/dev/tcp/$host/$service_port") 2>/dev/null; then break; fi
        sleep 0.1
    done
    if ! (exec 3<>"/dev/tcp/$host/$service_port") 2>/dev/null; then
        echo "the demo service did not start:"
        cat "$work/service.log"
        return 1
    fi
    export VARDELO_SERVICE_URL="http://$host:$service_port/"
    export VARDELO_FILE_URL="http://$host:$file_port/"
    for name in MOBINFO QQPORTRAIT IDINFO SITE TOOLS; do
        export "VARDELO_${name}_URL=http://$host:$outside_port"
    done
}

# start_private_display WORK_FOLDER SIZE starts Xvfb on a free display (SIZE e.g.
# 1280x800), sets xvfb_pid and exports DISPLAY.
start_private_display() {
    local work=$1 size=$2
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
}
