; Lorries fetch whole lots of a ware from the quarries to a yard.
(define (domain haulers)
  (:requirements :typing :fluents :durative-actions)
  (:types lorry ware site)
  (:predicates (at ?l - lorry ?s - site) (route ?from ?to - site) (is-yard ?s - site) (is-quarry ?s - site)
               (licensed ?l - lorry) (graded ?w - ware) (paved ?s - site))
  (:functions (distance ?from ?to - site) (lot ?w - ware ?s - site) (heaped ?w - ware ?s - site)
              (aboard ?w - ware ?l - lorry) (in-yard ?w - ware))
  (:durative-action drive
    :parameters (?l - lorry ?from ?to - site)
    :duration (= ?duration (distance ?from ?to))
    :condition (and (at start (at ?l ?from)) (at start (route ?from ?to)))
    :effect (and (at start (not (at ?l ?from))) (at end (at ?l ?to))))
  (:durative-action buy-lot
    :parameters (?l - lorry ?w - ware ?s - site)
    :duration (= ?duration 1)
    :condition (and (over all (at ?l ?s)) (at start (> (lot ?w ?s) 0)))
    :effect (and (at start (increase (heaped ?w ?s) (lot ?w ?s))) (at start (assign (lot ?w ?s) 0))))
  (:durative-action shovel
    :parameters (?l - lorry ?w - ware ?s - site)
    :duration (= ?duration (* 2 (heaped ?w ?s)))
    :condition (and (over all (at ?l ?s)) (at start (> (heaped ?w ?s) 0)))
    :effect (and (at start (increase (aboard ?w ?l) (heaped ?w ?s))) (at start (assign (heaped ?w ?s) 0))))
  (:durative-action tip
    :parameters (?l - lorry ?w - ware ?s - site)
    :duration (= ?duration (* 0.5 (aboard ?w ?l)))
    :condition (and (over all (at ?l ?s)) (at start (is-yard ?s)) (at start (> (aboard ?w ?l) 0)))
    :effect (and (at start (increase (in-yard ?w) (aboard ?w ?l))) (at start (assign (aboard ?w ?l) 0))))
  (:durative-action pave
    :parameters (?l - lorry ?w - ware ?s - site)
    :duration (= ?duration 9)
    :condition (and (over all (at ?l ?s)) (at start (licensed ?l)) (at start (graded ?w)))
    :effect (at end (paved ?s))))
