; Each open order takes up a bench. An order gets a piece only if it is open when the piece is made.
(define (domain workshop)
  (:requirements :typing :adl :preferences)
  (:types order product number)
  (:predicates (involves ?o - order ?p - product) (unopened ?o - order) (started ?o - order) (shipped ?o - order)
               (made ?p - product) (delivered ?o - order ?p - product)
               (spare-places ?n - number) (above ?high ?low - number))
  (:action make-a-piece
    :parameters (?p - product)
    :precondition (not (made ?p))
    :effect (and (made ?p) (forall (?o - order) (when (and (involves ?o ?p) (started ?o)) (delivered ?o ?p)))))
  (:action take-a-bench
    :parameters (?o - order ?high ?low - number)
    :precondition (and (unopened ?o) (spare-places ?high) (above ?high ?low))
    :effect (and (not (unopened ?o)) (started ?o) (not (spare-places ?high)) (spare-places ?low)))
  (:action send-order
    :parameters (?o - order ?high ?low - number)
    :precondition (and (started ?o) (spare-places ?low) (above ?high ?low))
    :effect (and (not (started ?o)) (shipped ?o) (not (spare-places ?low)) (spare-places ?high))))
